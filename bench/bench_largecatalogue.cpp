// Prints how long each window keeps the event loop busy on a large catalogue: the people library,
// the Content Names Library from a card, a merge of two names and of two names with 10,000 cards
// each, the PhotoCard window cold and warm, an album listing 7 cards in 10 (Build again,
// Overwrite, the slideshow, the thumbnails' first screen), and the image explorer on a folder of
// 5,000 images, with the peak memory of each step.
// Usage: bench_largecatalogue [cards] (default 100000; the limit is 999999). The generated
// catalogue and images are kept under the build folder and copied for each run.
#include "benchdataset.h"
#include "pagecache.h"

#include "album/albumthumbnailswindow.h"
#include "album/albumthumbnailview.h"
#include "app/appcontext.h"
#include "app/dialogs.h"
#include "components/imageexplorer.h"
#include "components/thumbnailframe.h"
#include "catalogue/albums.h"
#include "catalogue/cards.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/statement.h"
#include "data/identifiers.h"
#include "library/callingcard.h"
#include "library/peoplelibrarywindow.h"
#include "photocard/photocardaccess.h"
#include "photocard/photocardwindow.h"
#include "ui/longtask.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace snv;

namespace {

constexpr int Occasions = 10000;
constexpr int People = 50000;
constexpr int Images = 5000;
constexpr int AlbumImages = 200; // the album's first cards show these, in turn
constexpr int PairCards = 10000;
constexpr int Rounds = 3;

const QString Cache = QStringLiteral(SNV_BENCH_CACHE);

// Resident memory of the process now and at its peak since the last resetPeak, in MiB.
double statusMiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
double residentMiB()
{
    return statusMiB("VmRSS:");
}
double peakMiB()
{
    return statusMiB("VmHWM:");
}
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

struct Figures {
    double stepMs = 1e9;    // the step itself, from its start to its return
    double longestMs = 1e9; // the longest the event loop went without answering, step included
    double peak = 0;        // peak resident memory during the step, MiB
    double extraMs = 0;     // a second figure some steps give (paint, answer after Yes)

    void keepBest(const Figures &o)
    {
        stepMs = std::min(stepMs, o.stepMs);
        longestMs = std::min(longestMs, o.longestMs);
        extraMs = extraMs == 0 ? o.extraMs : std::min(extraMs, o.extraMs);
        peak = std::max(peak, o.peak);
    }
};

// Runs `step` from the event loop and keeps the loop going for `settleMs` more, timing the gaps
// between turns of the loop: the longest gap is the longest the user waits for an answer.
template <class Step> Figures measure(Step step, int settleMs = 300)
{
    resetPeak();
    Figures f;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    beat.start();
    bool done = false;
    QTimer::singleShot(0, [&] {
        QElapsedTimer t;
        t.start();
        f.extraMs = step();
        f.stepMs = bench::millisecondsOf(t);
        done = true;
    });
    QElapsedTimer settle;
    while (!done)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    settle.start();
    while (settle.elapsed() < settleMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    beat.stop();
    const qint64 now = clock.nsecsElapsed();
    f.longestMs = double(std::max(longest, now - last)) / 1e6;
    f.peak = peakMiB();
    return f;
}

void print(const char *what, const Figures &f, const char *goal, const char *extraName = nullptr)
{
    std::printf("%-58s %8.1f ms", what, f.stepMs);
    if (extraName)
        std::printf("  %s %7.1f ms", extraName, f.extraMs);
    std::printf("  longest block %7.1f ms  peak %6.1f MiB  (goal: %s)\n", f.longestMs, f.peak, goal);
    std::fflush(stdout);
}

// Fills the data set with `cards` cards, each with an occasion and one to three people, and the
// occasions and people they name.
void fill(data::Database &db, int cards)
{
    data::Transaction tx(db);
    data::Statement &occasion =
        db.cached(QStringLiteral("INSERT INTO Occasion (OccasionID, Occasion) VALUES (?1, ?2)"));
    for (int i = 1; i <= Occasions; ++i)
        occasion.execute(
            {data::FormatID(i), QStringLiteral("Occasion %1 of family %2").arg(i * 7919 % Occasions).arg(i % 97)});
    data::Statement &person = db.cached(QStringLiteral("INSERT INTO People (PeopleID, Name) VALUES (?1, ?2)"));
    for (int i = 1; i <= People; ++i)
        person.execute({data::FormatID(i), QStringLiteral("Surname%1, Given%2").arg(i * 7901 % 1000).arg(i)});
    data::Statement &photo = db.cached(QStringLiteral("INSERT INTO Photo (PhotoID, OccasionID, OccasionDate, Town, "
                                                      "FileName, FolderName) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    data::Statement &link = db.cached(QStringLiteral("INSERT INTO PhotoPeople (PhotoID, PeopleID) VALUES (?1, ?2)"));
    for (int i = 1; i <= cards; ++i) {
        const QString id = data::FormatID(i);
        photo.execute({id, data::FormatID(1 + i % Occasions),
                       QStringLiteral("%1/%2/19%3").arg(1 + i % 28).arg(1 + i % 12).arg(50 + i % 50),
                       QStringLiteral("Town %1").arg(i % 300), QStringLiteral("IMG_%1.jpg").arg(i),
                       QStringLiteral("/home/family/Pictures/Roll %1").arg(i / 36)});
        for (int p = 0; p <= i % 3; ++p)
            link.execute({id, data::FormatID(1 + (i * 3 + p * 7) % People)});
    }
    db.execute(QStringLiteral("INSERT INTO PhotoID (PhotoID) VALUES (?1)"),
               {data::FormatID(std::min(cards + 1, 999999))});
    tx.commit();
}

// The catalogue of `cards` cards in the data set's place: copied from the cache, generated into
// it the first time.
void prepareCatalogue(bench::BenchDataSet &set, int cards)
{
    const QString cached = Cache + QStringLiteral("/catalogue-%1.cfg").arg(cards);
    const QString file = set.folder() + data::DataSetFileName;
    if (!QFile::exists(cached)) {
        std::printf("generating %d cards (once, kept in %s)...\n", cards, qPrintable(cached));
        std::fflush(stdout);
        set.create(0);
        data::OpenDataSetFile();
        fill(data::currentDataSet().db(), cards);
        app::ctx().dataSet.reset();
        QDir().mkpath(Cache);
        QFile::copy(file, cached);
    }
    QFile::remove(file);
    if (!QFile::copy(cached, file))
        throw std::runtime_error("could not copy the catalogue");
}

QString prepareImages(const QString &name, int count)
{
    const QString folder = Cache + QStringLiteral("/%1-%2").arg(name).arg(count);
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        if (QFile::exists(path))
            continue;
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 37 % 360, 120, 200));
        QPainter(&image).drawText(image.rect(), Qt::AlignCenter, QString::number(i));
        image.save(path, "JPEG", 80);
    }
    return folder;
}

// Two names more, on 10,000 cards each (a tenth of them shared); returns their identifiers.
std::pair<int, int> addMergePair(int round)
{
    data::Database &db = data::currentDataSet().db();
    data::Transaction tx(db);
    const int first = People + 1 + 2 * round, second = first + 1;
    for (int id : {first, second})
        db.execute(QStringLiteral("INSERT INTO People (PeopleID, Name) VALUES (?1, ?2)"),
                   {data::FormatID(id), QStringLiteral("Pair %1 of round %2").arg(id).arg(round)});
    data::Statement &link = db.cached(QStringLiteral("INSERT INTO PhotoPeople (PhotoID, PeopleID) VALUES (?1, ?2)"));
    for (int card = 1; card <= 2 * PairCards; ++card) {
        link.execute({data::FormatID(card), data::FormatID(card <= PairCards ? first : second)});
        if (card % 10 == 0 && card <= PairCards)
            link.execute({data::FormatID(card), data::FormatID(second)});
    }
    tx.commit();
    return {first, second};
}

// A card window holding three names, as a card being edited does.
class BenchCard : public QWidget, public library::CallingCard {
public:
    BenchCard()
    {
        setObjectName(library::PhotoCardWindow);
        for (int id : {11, 222, 3333}) {
            auto *item =
                new QListWidgetItem(QStringLiteral("Surname%1, Given%2").arg(id * 7901 % 1000).arg(id), m_people);
            item->setData(Qt::UserRole, id);
        }
        library::registerCallingCard(this, this);
    }
    QListWidget *peopleList() override { return m_people; }

private:
    QListWidget *m_people = new QListWidget(this);
};

// Answers Yes to the merge question, noting when it was asked.
class MergeDialogs : public app::Dialogs {
public:
    QElapsedTimer *clock = nullptr;
    double askedAt = 0;
    app::Answer message(const app::MessageRequest &r) override
    {
        if (r.title != QLatin1String("Merge Names"))
            throw std::runtime_error(r.text.toStdString());
        askedAt = bench::millisecondsOf(*clock);
        return app::Answer::Yes;
    }
    std::optional<QString> input(const app::InputRequest &) override { return std::nullopt; }
    std::optional<QString> chooseFile(const app::FileRequest &) override { return std::nullopt; }
    std::optional<QString> password(const app::PasswordRequest &) override { return std::nullopt; }
};

// Selects two rows of the library's list and merges the first into the second, answering Yes.
Figures mergeInWindow(library::PeopleLibraryWindow &window, int first, int second)
{
    auto *all = window.findChild<QListWidget *>(QStringLiteral("lstAll"));
    all->clearSelection();
    all->item(first)->setSelected(true);
    all->item(second)->setSelected(true);
    all->setCurrentRow(second, QItemSelectionModel::NoUpdate);
    const int before = all->count();
    MergeDialogs answers;
    QElapsedTimer clock;
    answers.clock = &clock;
    app::Dialogs *previous = &app::dialogs();
    app::setDialogs(&answers);
    Figures m = measure([&] {
        clock.start();
        window.findChild<QPushButton *>(QStringLiteral("cmdMerge"))->click();
        return bench::millisecondsOf(clock) - answers.askedAt;
    });
    app::setDialogs(previous);
    m.stepMs = answers.askedAt; // until the question shows
    if (answers.askedAt == 0 || all->count() != before - 1)
        throw std::runtime_error("the merge did not happen");
    return m;
}

int rowOfName(library::PeopleLibraryWindow &window, int id)
{
    auto *all = window.findChild<QListWidget *>(QStringLiteral("lstAll"));
    for (int row = 0; row < all->count(); ++row)
        if (all->item(row)->data(Qt::UserRole).toInt() == id)
            return row;
    throw std::runtime_error("a name of the pair is not listed");
}

// Opens the people library as its commands do; `loadMs` receives the time Load_List took.
std::unique_ptr<library::PeopleLibraryWindow> openPeopleLibrary(const QString &tag, double *loadMs = nullptr)
{
    auto window = std::make_unique<library::PeopleLibraryWindow>();
    window->setTag(tag);
    QElapsedTimer t;
    t.start();
    window->Load_List();
    if (loadMs)
        *loadMs = bench::millisecondsOf(t);
    window->show();
    window->repaint();
    return window;
}

double openCardWindow()
{
    data::OpenPhotoTable();
    QElapsedTimer t;
    t.start();
    auto *window = photocard::photoCardWindow(true);
    const double created = bench::millisecondsOf(t);
    window->show();
    window->repaint();
    return created;
}

void closeCardWindow()
{
    delete photocard::photoCardWindow(false);
    QApplication::processEvents();
}

// An album of the cards dated 1950 to 1984: 7 cards in 10 of the generated ones.
QString addLargeAlbum()
{
    catalogue::Album album;
    album.name = QStringLiteral("1950 to 1984");
    album.criteria.dateFrom = QStringLiteral("01/01/1950");
    album.criteria.dateTo = QStringLiteral("31/12/1984");
    return catalogue::saveAlbum(album);
}

struct AlbumFigures {
    Figures search, overwrite, slideshow, thumbnailsCold, thumbnailsWarm;
    qint64 listed = 0;
    double heldAfterSlideshow = 0; // resident memory after the card window closed, against before it opened
    double heldAfterThumbnails = 0;
};

// The album's thumbnails window from its opening until the pictures of its first screen are
// drawn; the step's extra figure is that time.
Figures thumbnailsFirstScreen(const QString &album, double &held)
{
    const double before = residentMiB();
    album::AlbumThumbnailsWindow *window = nullptr;
    Figures f = measure([&] {
        QElapsedTimer t;
        t.start();
        window = new album::AlbumThumbnailsWindow(album, QStringLiteral("1950 to 1984"));
        window->resize(1000, 700);
        window->show();
        window->load();
        const album::AlbumThumbnailView *view = window->frame();
        while (t.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            QList<int> screen;
            for (int row = 0; row < view->count(); ++row) {
                if (!view->visualRect(view->model()->index(row, 0)).intersects(view->viewport()->rect()))
                    break;
                screen << row;
            }
            if (!screen.isEmpty()
                && std::all_of(screen.cbegin(), screen.cend(), [&](int row) { return view->hasPicture(row); }))
                return bench::millisecondsOf(t);
        }
        throw std::runtime_error("the thumbnails' first screen never showed");
    });
    delete window;
    QApplication::processEvents();
    held = std::max(held, residentMiB() - before);
    return f;
}

// Build again (the search on its worker thread, counted against the album's list) and Overwrite
// (written in slices), as the AlbumCard window runs them, then the slideshow of the album.
void benchLargeAlbum(const QString &album, bool cold, AlbumFigures &out)
{
    const catalogue::AlbumCriteria criteria = catalogue::readAlbum(album)->criteria;
    catalogue::CardMatches matches;
    out.search.keepBest(measure([&] {
        ui::RunOffThread(nullptr, QStringLiteral("Album Card"), QStringLiteral("Searching the PhotoCards..."),
                         [&](app::TaskControl &control) {
                             matches = catalogue::findMatches(criteria, &control);
                             catalogue::compareWithAlbum(album, matches, &control);
                         });
        return 0.0;
    }));
    out.overwrite.keepBest(measure([&] {
        catalogue::BuildWriter writer(album, std::move(matches), catalogue::BuildAnswer::Overwrite);
        ui::RunInSlices(nullptr, QStringLiteral("Album Card"), QStringLiteral("Saving the album's list..."),
                        [&writer](app::TaskControl &control) { return writer.step(control); });
        out.listed = writer.finish();
        return 0.0;
    }));
    const double before = residentMiB();
    out.slideshow.keepBest(measure([&] {
        photocard::ShowAlbumInPhotoCard(album, QStringLiteral("1950 to 1984"), QString(), QString());
        photocard::photoCardWindow(false)->repaint();
        return 0.0;
    }));
    photocard::photoCardWindow(false)->close(); // as the user closes it: the album's rows are let go
    closeCardWindow();
    out.heldAfterSlideshow = std::max(out.heldAfterSlideshow, residentMiB() - before);
    // The run's own thumbnail cache is empty the first time.
    (cold ? out.thumbnailsCold : out.thumbnailsWarm).keepBest(thumbnailsFirstScreen(album, out.heldAfterThumbnails));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int cards = std::min(argc > 1 ? QByteArray(argv[1]).toInt() : 100000, 999999);
    bench::BenchDataSet set;
    prepareCatalogue(set, cards);
    const std::vector<std::string> files{(set.folder() + data::DataSetFileName).toStdString()};
    std::printf("%d cards, %d occasions, %d people; best of %d; resident at start %.1f MiB\n", cards, Occasions, People,
                Rounds, residentMiB());

    Figures openData, peopleOpen, contentNames, merge, mergePair, cardCold, cardColdNext, cardWarm, explorer;
    for (int round = 0; round < Rounds; ++round) {
        app::ctx().dataSet.reset();
        bench::dropFromPageCache(files);
        openData.keepBest(measure([] {
            data::OpenDataSetFile();
            return 0.0;
        }));
        cardCold.keepBest(measure([] { return openCardWindow(); }));
        // The first step to the next card, right after the cold open, finds the count not taken yet.
        cardColdNext.keepBest(measure([] {
            photocard::photoCardWindow(false)->NavRecord(ui::Nav::Next);
            return 0.0;
        }));
        closeCardWindow();
        cardWarm.keepBest(measure([] { return openCardWindow(); }));
        closeCardWindow();

        std::unique_ptr<library::PeopleLibraryWindow> window;
        peopleOpen.keepBest(measure([&] {
            double loadMs = 0;
            window = openPeopleLibrary(library::DisableSelection, &loadMs);
            return loadMs;
        }));
        window.reset();
        {
            BenchCard card;
            data::SetCallingCard(library::PhotoCardWindow);
            contentNames.keepBest(measure([&] {
                double loadMs = 0;
                window = openPeopleLibrary(library::PhotoCardWindow, &loadMs);
                return loadMs;
            }));
            window.reset();
        }

        window = openPeopleLibrary(library::DisableSelection);
        auto *all = window->findChild<QListWidget *>(QStringLiteral("lstAll"));
        merge.keepBest(mergeInWindow(*window, 100 + round * 1000, all->count() - 100 - round * 1000));
        window.reset();
        if (cards >= 2 * PairCards) {
            const auto [first, second] = addMergePair(round);
            window = openPeopleLibrary(library::DisableSelection);
            mergePair.keepBest(mergeInWindow(*window, rowOfName(*window, first), rowOfName(*window, second)));
            window.reset();
        }
    }

    app::ctx().progressDelay = 0; // the progress window shows, as it does for a user at this size
    const QString album = addLargeAlbum();
    {
        catalogue::BuildWriter first(album, catalogue::findMatches(catalogue::readAlbum(album)->criteria),
                                     catalogue::BuildAnswer::Overwrite);
        app::TaskControl control;
        while (!first.step(control)) {}
        first.finish();
    }
    // The album's first cards show pictures that exist.
    const QString albumImages = prepareImages(QStringLiteral("album"), AlbumImages);
    data::currentDataSet().db().execute(
        QStringLiteral("UPDATE Photo SET FolderName = ?1, FileName = printf('IMG_%05d.jpg', CAST(PhotoID AS INTEGER) "
                       "% ?2) WHERE PhotoID <= '002000'"),
        {QDir::toNativeSeparators(albumImages), AlbumImages});
    AlbumFigures large;
    for (int round = 0; round < Rounds; ++round)
        benchLargeAlbum(album, round == 0, large);

    const QString images = prepareImages(QStringLiteral("explorer"), Images);
    double explorerHeld = 0;
    for (int round = 0; round < Rounds; ++round) {
        components::ImageExplorer window;
        QObject::connect(
            &window, &components::ImageExplorer::photoCardExist, &window,
            [](const QString &file, const QString &folder, bool &exists) {
                exists = catalogue::countCardsOfImage(file, folder) > 0;
            },
            Qt::DirectConnection);
        window.show();
        window.showFolder(QDir::homePath());
        QApplication::processEvents();
        const double before = residentMiB();
        auto *thumbs = window.findChild<components::ThumbnailFrame *>(QStringLiteral("Thumb"));
        Figures f = measure([&] {
            window.showFolder(images);
            return 0.0;
        });
        QElapsedTimer waited;
        waited.start();
        while (thumbs->isLoading() && waited.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
        f.peak = std::max(f.peak, peakMiB());
        explorerHeld = std::max(explorerHeld, residentMiB() - before); // once every picture is decoded
        explorer.keepBest(f);
    }

    std::printf("\n");
    print("Open the data set, not in the file cache", openData, "start-up, for comparison");
    print("People library open, 50,000 names", peopleOpen, "< 100 ms", "list filled in");
    print("Content Names from a card being edited", contentNames, "< 100 ms", "list filled in");
    print("People merge of two names: until the question", merge, "< 100 ms each", "after Yes");
    if (cards >= 2 * PairCards)
        print("People merge of two names on 10,000 cards each", mergePair, "< 100 ms each", "after Yes");
    print("PhotoCard window, first open to painted, not in file cache", cardCold, "< 150 ms", "created in");
    print("PhotoCard Next, first after that cold open", cardColdNext, "navigation, 2 ms");
    print("PhotoCard window, warm, open to painted", cardWarm, "< 60 ms", "created in");
    std::printf("Album listing %lld cards:\n", large.listed);
    print("  Build again: search and counts on a worker thread", large.search,
          "<= 1.5x the counts in SQL; block <= 50 ms");
    print("  Overwrite, written in slices", large.overwrite, "off the interface; block <= 50 ms");
    print("  View as a slideshow, to the card painted", large.slideshow, "< 100 ms; memory bounded");
    std::printf("  memory held after the slideshow's window closed %+7.1f MiB  (goal: given back)\n",
                large.heldAfterSlideshow);
    print("  Thumbnails, cold thumbnail cache: to the step's return", large.thumbnailsCold, "first screen < 300 ms",
          "first screen");
    print("  Thumbnails, warm thumbnail cache: to the step's return", large.thumbnailsWarm, "first screen < 300 ms",
          "first screen");
    std::printf("  memory held after the thumbnails' window closed %+7.1f MiB  (goal: given back)\n",
                large.heldAfterThumbnails);
    std::printf("%-58s %8.1f ms  memory held after decoding %+7.1f MiB  peak %6.1f MiB  longest block %7.1f ms"
                "  (goal: < 50 ms, memory bounded)\n",
                "Image explorer, folder of 5,000 images: list and mark", explorer.stepMs, explorerHeld, explorer.peak,
                explorer.longestMs);
    app::ctx().dataSet.reset();
    return 0;
}
