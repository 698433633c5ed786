// PCF export and import through the PhotoCard window: a card travels between two data sets with
// its occasion, people, note and image; passwords; the export window's controls; texts outside
// Windows-1252; and bad input and failed writes, which change nothing.
#include "photocardfixture.h"
#include "modalwatch.h"
#include "requirechild.h"

#include "app/appcontext.h"
#include "app/errorreport.h"
#include "data/imagestore.h"
#include "pcf/pcfreader.h"
#include "pcf/pcfwriter.h"
#include "photocard/pcfexportwindow.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace snv;
using namespace snv::test;

namespace {

// Gives deterministic bytes: byte i is (i*13 + i/997) & 0xFF. For example, i=1 gives 13, and i=997
// gives 12962 & 255 = 162. The i/997 term shifts the pattern every 997 bytes, so that separate
// pieces of a large image do not repeat one another.
QByteArray imageBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + i / 997) & 0xFF);
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files may grow no larger than `bytes` while this lives, as on a nearly full disk (also for
// root, whom folder permissions do not stop).
class FileSizeLimit {
public:
    // Lowers only the soft RLIMIT_FSIZE and keeps the hard limit. This lets the destructor raise
    // the limit back to its old value without privileges.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Only the soft limit changes; the hard limit stays m_old.rlim_max.
        const rlimit limited{bytes, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

// The same key reads exported files in readExported and writes the hand-made file in
// imageNameOverTheFieldSizeIsShortenedAlike.
const QByteArray DefaultKey = QByteArrayLiteral("Tavernix-K3917q-Wumbo-#-582!");

struct Exported {
    // Holds the card's texts, note and people as read back from the file.
    pcf::PcfCard card;
    // Holds the image bytes; these stay empty when the file carries no image.
    QByteArray image;
};

// The file as the format reads it with the default key.
Exported readExported(const QString &path)
{
    // A file that cannot be opened gives an empty Exported.
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    pcf::PcfReader reader(in, DefaultKey);
    // The head, the card and the image are read in the order the file holds them.
    reader.readHead();
    Exported exported{reader.readCard(), {}};
    // The image is read into memory, so tests can compare it byte for byte with what was exported.
    QBuffer image;
    image.open(QIODevice::WriteOnly);
    reader.readImage(image);
    exported.image = image.data();
    return exported;
}

} // namespace

// Every test gets a new temporary folder and a new data set in init(). Exports go into that
// folder, so a file can survive f.stop() and f.start() and then be imported into the next data
// set.
class TestPcfExchange : public QObject {
    Q_OBJECT

private:
    PhotoCardFixture f;
    std::unique_ptr<QTemporaryDir> m_files; // outlives the data sets

    // Builds a path inside this test's temporary folder; m_files must already exist.
    QString file(const QString &name) const { return m_files->filePath(name); }

    // Passes this test object on to test::whenModalShown together with the window's object name.
    template <typename Step> void whenShown(const QString &name, Step step) { test::whenModalShown(this, name, step); }
    // Exports the card on show through the menu into `path`; `setup` may tick boxes and type.
    // `then` answers what comes after the save dialog.
    void exportShownCard(const QString &path, std::function<void(QWidget *)> setup = {},
                         const QList<app::Answer> &then = {})
    {
        // The step is registered before the menu is pressed, so it is waiting when the export
        // window opens. Its setup runs before Export is clicked, so ticks and typed text are in
        // place.
        whenShown(QStringLiteral("frmPhotoCardExport"), [setup](QWidget *w) {
            if (setup)
                setup(w);
            test::requireChild<QPushButton>(w, QStringLiteral("cmdExport"))->click();
            // Still visible after the click means the export did not go ahead.
            if (w->isVisible())
                w->close(); // the export was refused: leave the window as a person would
        });
        // Answers are used in queue order: the save dialog's path comes first, then each entry of
        // `then`.
        f.dialogs().answerText(path);
        for (app::Answer a : then)
            f.dialogs().answer(a);
        // Pressed only after everything above is queued; the export happens inside this call.
        f.press(QStringLiteral("mnuExportPCF"));
    }
    QStringList peopleNamesOf(const QString &photoId)
    {
        // Joins each link to its person's name; ORDER BY l.rowid keeps the order in which the
        // links were added.
        auto rows =
            f.db().openQuery(QStringLiteral("SELECT p.Name FROM PhotoPeople l JOIN People p ON p.PeopleID = l.PeopleID "
                                            "WHERE l.PhotoID = ?1 ORDER BY l.rowid"),
                             {photoId});
        QStringList names;
        for (; !rows->eof(); rows->moveNext())
            names << rows->text(0);
        return names;
    }
    qint64 rows(const char *table)
    {
        // The table name is formatted into the SQL text.
        return f.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    }
    // A card with every text, two people (one with double quotes) and an image file on disk.
    QString sampleCard(const QByteArray &image)
    {
        // Puts the image at photos/tree.jpg inside the temporary folder, which the card's FileName
        // and FolderName point at.
        const QString folder = m_files->filePath(QStringLiteral("photos"));
        QDir().mkpath(folder);
        writeFile(folder + QStringLiteral("/tree.jpg"), image);
        const QString occasion = addOccasion(QStringLiteral("Christmas"));
        const QString ann = addPerson(QStringLiteral("Ann"));
        const QString bart = addPerson(QStringLiteral("Bart \"B\" Smit"));
        // People are passed as {bart, ann}, so Bart's link comes first, and the import test
        // expects that order.
        return addCard({{"OccasionID", occasion},
                        {"OccasionDate", "24/12/1987"},
                        {"OccasionTime", "18:30"},
                        {"FilmRef", "N12"},
                        {"FilmPhotoRef", "7"},
                        {"AlbumRef", "Red album"},
                        {"AlbumPageRef", "3"},
                        {"AlbumPhotoRef", "2"},
                        {"Address", "1 High St"},
                        {"Town", "Zürich"},
                        {"Country", "CH"},
                        {"Note", "Snow, at last.\nGrandpa's tree."},
                        {"FileName", "tree.jpg"},
                        {"FolderName", folder}},
                       {bart, ann});
    }

private Q_SLOTS:
    void init()
    {
        // The folder is made before the data set, because sampleCard and exports write into it.
        m_files = std::make_unique<QTemporaryDir>();
        QVERIFY(f.start());
    }
    void cleanup()
    {
        // The window and data set go first, so nothing is still using files in the folder when it
        // is removed.
        f.stop();
        m_files.reset();
    }

    // Exported from one data set, imported into another: the same texts, the occasion and one
    // person matched by name (letter case aside), the other person added, the same image bytes.
    void cardTravelsBetweenDataSets_data()
    {
        QTest::addColumn<bool>("intoStore");
        QTest::newRow("image saved as a file") << false;
        QTest::newRow("image into the store") << true;
    }
    void cardTravelsBetweenDataSets()
    {
        QFETCH(bool, intoStore);
        // 1048576 + 4321 = 1052897 bytes, just past 1 MiB. That is enough to give the two pieces
        // whose progress the bar reports.
        const QByteArray image = imageBytes(1048576 + 4321);
        sampleCard(image);
        f.open();
        QList<int> progress; // of the image's two pieces
        exportShownCard(file(QStringLiteral("tree.pcf")), [&progress](QWidget *w) {
            auto *bar = test::requireChild<QProgressBar>(w, QStringLiteral("Picture1"));
            // Values set while the bar is hidden are ignored, so only progress the user could see
            // is recorded.
            connect(bar, &QProgressBar::valueChanged, bar, [&progress, bar](int value) {
                if (bar->isVisible())
                    progress << value;
            });
        });
        QVERIFY(f.dialogs().allAnswersUsed());
        QCOMPARE(progress, (QList<int>{99, 100}));
        // The last dialog asked is the save request. Its suggested name "tree" is the card's
        // tree.jpg without its suffix.
        const app::FileRequest saved = f.dialogs().asked().last().file;
        QCOMPARE(saved.mode, app::FileMode::Save);
        QCOMPARE(saved.title, QStringLiteral("Export"));
        QCOMPARE(saved.fileName, QStringLiteral("tree"));
        QCOMPARE(saved.filter, QStringLiteral("PhotoCard Format|*.pcf|"));
        QCOMPARE(saved.defaultSuffix, QStringLiteral("pcf"));
        QVERIFY(saved.confirmOverwrite);
        // The file must be bigger than the image alone, because it also holds the head and the
        // card's texts.
        QVERIFY(QFileInfo(file(QStringLiteral("tree.pcf"))).size() > image.size());

        // Switching to a new data set keeps the .pcf, since m_files is only reset in cleanup().
        f.stop();
        QVERIFY(f.start());
        // These spellings differ from the exported "Christmas" and "Ann" only in letter case. The
        // import should match them instead of adding new rows.
        const QString christmas = addOccasion(QStringLiteral("CHRISTMAS"));
        const QString ann = addPerson(QStringLiteral("ann"));
        // One card already exists, so the imported card gets identifier 000002.
        addCard({{"Town", "Ely"}});
        f.open();
        f.dialogs().answerText(file(QStringLiteral("tree.pcf")));
        // Yes puts the image into the store; No asks for a file to save it in, answered on the
        // next line.
        f.dialogs().answer(intoStore ? app::Answer::Yes : app::Answer::No);
        if (!intoStore)
            f.dialogs().answerText(file(QStringLiteral("saved.jpg")));
        f.press(QStringLiteral("mnuImportPCF"));
        QVERIFY(f.dialogs().allAnswersUsed());

        const QString id = f.window()->currentPhotoId();
        QCOMPARE(id, QStringLiteral("000002"));
        QCOMPARE(f.text(QStringLiteral("txtTown")), QStringLiteral("Zürich"));
        const QVariantMap expected{{"OccasionID", christmas}, {"OccasionDate", "24/12/1987"},
                                   {"OccasionTime", "18:30"}, {"FilmRef", "N12"},
                                   {"FilmPhotoRef", "7"},     {"AlbumRef", "Red album"},
                                   {"AlbumPageRef", "3"},     {"AlbumPhotoRef", "2"},
                                   {"Address", "1 High St"},  {"Town", "Zürich"},
                                   {"Country", "CH"},         {"Note", "Snow, at last.\nGrandpa's tree."}};
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(f.field(id, it.key()).toString(), it.value().toString());
        // Still one occasion: the imported card reuses CHRISTMAS.
        QCOMPARE(rows("Occasion"), 1);
        // Bart is added as a new person. Ann's existing row is used with its stored spelling,
        // "ann".
        QCOMPARE(peopleNamesOf(id), (QStringList{QStringLiteral("Bart \"B\" Smit"), QStringLiteral("ann")}));
        // Ann's existing row is linked exactly once, not duplicated.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM PhotoPeople WHERE PeopleID = ?1"), {ann}), 1);
        if (intoStore) {
            QCOMPARE(f.field(id, QStringLiteral("FolderName")).toString(), QStringLiteral("@:\\Home"));
            QCOMPARE(f.field(id, QStringLiteral("FileName")).toString(), QStringLiteral("tree.jpg"));
            const data::TemporaryImageFile stored =
                data::extractForViewing(QStringLiteral("@:\\Home"), QStringLiteral("tree.jpg"));
            QCOMPARE(readFile(stored.path()), image);
            // No snapvale-pcf-* copy remains in the system temporary folder after the import.
            QCOMPARE(QDir::temp().entryList({QStringLiteral("snapvale-pcf-*")}), QStringList()); // the copy went
        } else {
            // The folder and name come from the saved.jpg path the save dialog was given.
            QCOMPARE(f.field(id, QStringLiteral("FolderName")).toString(), m_files->path());
            QCOMPARE(f.field(id, QStringLiteral("FileName")).toString(), QStringLiteral("saved.jpg"));
            QCOMPARE(readFile(file(QStringLiteral("saved.jpg"))), image);
            const app::FileRequest &save = f.dialogs().asked().last().file;
            QCOMPARE(save.title, QStringLiteral("Import"));
            QCOMPARE(save.fileName, QStringLiteral("tree.jpg"));
            QCOMPARE(save.filterIndex, 5);
        }
    }

    void onlyTheExactPasswordOpens()
    {
        addCard({{"Town", "Ely"}});
        f.open();
        exportShownCard(file(QStringLiteral("locked.pcf")), [](QWidget *w) {
            test::requireChild<QLineEdit>(w, QStringLiteral("txtPassword"))->setText(QStringLiteral("Open Sesame"));
            test::requireChild<QCheckBox>(w, QStringLiteral("chkImage"))->setChecked(false);
        });
        // Drops the dialogs recorded during the export, so asked() below starts counting at the
        // import.
        f.dialogs().clear();

        // First import: wrong letter case, then a missing space, then an empty answer that gives
        // up. The card count stays at 1.
        f.dialogs().answerText(file(QStringLiteral("locked.pcf")));
        f.dialogs().answerText(QStringLiteral("open sesame"));
        f.dialogs().answerText(QStringLiteral("OpenSesame"));
        f.dialogs().answerText(QString()); // gives up
        f.press(QStringLiteral("mnuImportPCF"));
        QCOMPARE(rows("Photo"), 1);
        // The import's file dialog opens in the folder the export wrote to.
        QCOMPARE(f.dialogs().asked().at(0).file.folder, m_files->path()); // pcfPath, remembered by the export
        const AskedDialog &prompt = f.dialogs().asked().at(1);
        QCOMPARE(prompt.kind, AskedDialog::Kind::Password);
        QCOMPARE(prompt.password.title, QStringLiteral("PCF File Pawword"));
        QCOMPARE(prompt.password.prompt,
                 QStringLiteral("This PCF File is protected by a password.\rPassword is Case Sensitive "
                                "and can contain spaces.\r\rEnter password."));

        // Second import: a trailing space is still wrong, and only the exact text opens the file.
        f.dialogs().answerText(file(QStringLiteral("locked.pcf")));
        f.dialogs().answerText(QStringLiteral("Open Sesame "));
        f.dialogs().answerText(QStringLiteral("Open Sesame"));
        f.press(QStringLiteral("mnuImportPCF"));
        QVERIFY(f.dialogs().allAnswersUsed());
        // Exactly one card was added. The window shows it, with the Town of the exported card.
        QCOMPARE(rows("Photo"), 2);
        QCOMPARE(f.field(f.window()->currentPhotoId(), QStringLiteral("Town")).toString(), QStringLiteral("Ely"));
    }

    // The new card is in the catalogue, not in the album on show: the window turns to the
    // catalogue and shows the new card by its identifier.
    void importWhileAnAlbumIsShownShowsTheNewCard()
    {
        const QString ely = addCard({{"Town", "Ely"}});
        addCard({{"Town", "Hull"}});
        // The album holds only the Ely card, 000001.
        const QString album = addAlbum(QStringLiteral("Trips"), QStringLiteral("1"), QStringLiteral("000001"), {ely});
        f.open();
        // Exported while the catalogue is on show; the album is put on show only after that.
        exportShownCard(file(QStringLiteral("ely.pcf")));
        // Must succeed, so that the import really starts with an album on show.
        QVERIFY(photocard::ShowAlbumInPhotoCard(album, QStringLiteral("Trips"), QStringLiteral("refused"), {}));
        f.dialogs().answerText(file(QStringLiteral("ely.pcf")));
        f.press(QStringLiteral("mnuImportPCF"));
        // Two cards existed before, so the import gets 000003.
        QCOMPARE(f.window()->currentPhotoId(), QStringLiteral("000003"));
        QVERIFY(!f.window()->showsAlbum());
        QCOMPARE(f.window()->SelectionID(), QString());
        QCOMPARE(f.text(QStringLiteral("txtTown")), QStringLiteral("Ely"));
    }

    void importIntoAnEmptyCatalogueShowsTheCard()
    {
        addCard({{"Town", "Ely"}});
        f.open();
        // Exported from one data set and imported into a new one with no cards.
        exportShownCard(file(QStringLiteral("ely.pcf")));
        f.stop();
        QVERIFY(f.start());
        f.open();
        f.dialogs().answerText(file(QStringLiteral("ely.pcf")));
        f.press(QStringLiteral("mnuImportPCF"));
        QCOMPARE(f.window()->currentPhotoId(), QStringLiteral("000001"));
        QCOMPARE(f.text(QStringLiteral("txtTown")), QStringLiteral("Ely"));
        QVERIFY(f.button(QStringLiteral("mnuExportPCF"))->isEnabled());
        // With only one card, every navigation button is disabled.
        QCOMPARE(f.navigationEnabled(), (QList<bool>{false, false, false, false}));
    }

    // What the export writes is the card the window shows, by its own controls.
    void exportsTheCardOnShow()
    {
        addCard({{"Town", "Ely"}});
        addCard({{"Town", "Hull"}});
        f.open();
        // Moves from Ely to Hull, so the export has to take the card on show rather than the first
        // card.
        f.press(QStringLiteral("NextCard"));
        exportShownCard(file(QStringLiteral("hull.pcf")));
        const Exported exported = readExported(file(QStringLiteral("hull.pcf")));
        QCOMPARE(exported.card.texts[pcf::Town], QStringLiteral("Hull"));
        // The card has no image, so the file carries none.
        QCOMPARE(exported.image, QByteArray());
    }

    void imageStatusIsToldWhenImageIsTicked_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Status 1 when either the file name or the folder is empty.
        QTest::newRow("no image name") << ""
                                       << "/photos" << 1 << "No image associated with PhotoCard.";
        QTest::newRow("no folder") << "a.jpg"
                                   << "" << 1 << "No image associated with PhotoCard.";
        // Status 2 when the named file is not found, whether in a folder or in the store.
        QTest::newRow("missing file") << "gone.jpg"
                                      << "/nowhere" << 2 << "Image file do not exist on the specified folder.";
        QTest::newRow("not in the store") << "gone.jpg"
                                          << "@:\\Home" << 2 << "Image file do not exist on the specified folder.";
        // "@files" is replaced below with the temporary folder, where pipe.jpg is made as a FIFO.
        QTest::newRow("a FIFO, not a file") << "pipe.jpg"
                                            << "@files" << 3 << "Cannot open image to import.";
    }
    void imageStatusIsToldWhenImageIsTicked()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, folder);
        QFETCH(int, status);
        QFETCH(QString, message);
        if (folder == QStringLiteral("@files"))
            folder = m_files->path();
        // The FIFO is made in every row, but only the last row points at it.
        QVERIFY(::mkfifo(QFile::encodeName(file(QStringLiteral("pipe.jpg"))).constData(), 0600) == 0);
        pcf::PcfCard card;
        card.texts[pcf::FileName] = fileName;
        card.texts[pcf::FolderName] = folder;
        // The export window is built straight from a PcfCard; no PhotoCard window is needed.
        photocard::PcfExportWindow window(card);
        window.show();
        QCOMPARE(int(window.imageStatus()), status);
        auto *image = test::requireChild<QCheckBox>(window, QStringLiteral("chkImage"));
        auto *photoCard = test::requireChild<QCheckBox>(window, QStringLiteral("chkPhotoCard"));
        auto *exportButton = test::requireChild<QPushButton>(window, QStringLiteral("cmdExport"));
        QVERIFY(!image->isChecked());
        // Ok answers the message that the click raises.
        f.dialogs().answer(app::Answer::Ok);
        // Ticking is refused for all three statuses: the box stays unticked and the message is
        // shown.
        image->click();
        QVERIFY(!image->isChecked());
        QCOMPARE(f.dialogs().lastMessage(), message);
        QCOMPARE(f.dialogs().lastTitle(), QStringLiteral("Export Image PhotoCard"));
        QVERIFY(exportButton->isEnabled());
        // With the image unticked, turning chkPhotoCard off disables Export, and turning it back
        // on enables it again.
        photoCard->click();
        QVERIFY(!exportButton->isEnabled());
        photoCard->click();
        QVERIFY(exportButton->isEnabled());
    }

    // The labels must not promise protection the file does not give.
    void passwordLabelsSayTheFileIsOnlyScrambled()
    {
        // An empty card is enough, because only the labels are read.
        photocard::PcfExportWindow window({});
        const QString first = test::requireChild<QLabel>(window, QStringLiteral("lblPassword1"))->text();
        const QString second = test::requireChild<QLabel>(window, QStringLiteral("lblPassword2"))->text();
        QVERIFY(first.contains(QStringLiteral("scrambled, not encrypted")));
        QVERIFY(!first.contains(QStringLiteral("encrypted and can't be viewed")));
        QVERIFY(second.contains(QStringLiteral("asks for it when the file is imported")));
        QVERIFY(!second.contains(QStringLiteral("encryption")));
    }

    void textsOutsideWindows1252AreAskedAbout()
    {
        // "Ş" in the person's name and "Ł" and "ź" in the town cannot be written in Windows-1252;
        // "ó" can.
        const QString lodz = addPerson(QStringLiteral("Şule"));
        addCard({{"Town", "Łódź"}, {"Country", "Polska"}}, {lodz});
        f.open();
        // Cancel answers the question at the first click. Ok answers it at the second, and the
        // path answers the save dialog after that.
        f.dialogs().answer(app::Answer::Cancel);
        whenShown(QStringLiteral("frmPhotoCardExport"), [](QWidget *w) {
            test::requireChild<QPushButton>(w, QStringLiteral("cmdExport"))->click(); // stops at the question
            QVERIFY(w->isVisible());
            test::requireChild<QPushButton>(w, QStringLiteral("cmdExport"))->click(); // now written with "?"
        });
        f.dialogs().answer(app::Answer::Ok);
        f.dialogs().answerText(file(QStringLiteral("lodz.pcf")));
        f.press(QStringLiteral("mnuExportPCF"));
        QVERIFY(f.dialogs().allAnswersUsed());
        const app::MessageRequest &asked = f.dialogs().asked().at(0).message;
        QCOMPARE(asked.text,
                 QStringLiteral("A PCF file cannot carry some characters of: Town, People.\r\r"
                                "Choose OK to write each of them as \"?\", or Cancel to stop."));
        // Only OK and Cancel are offered.
        QCOMPARE(asked.buttons, app::Buttons::OkCancel);
        const pcf::PcfCard card = readExported(file(QStringLiteral("lodz.pcf"))).card;
        // Each character that cannot be carried becomes "?"; "ó" is kept, giving "?ód?".
        QCOMPARE(card.texts[pcf::Town], QStringLiteral("?ód?"));
        QCOMPARE(card.people, QStringList{QStringLiteral("?ule")});
    }

    // A target that cannot take the file is told, and any file of that name stays as it was.
    void failedExportLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("fullDisk");
        // The full-disk row first writes old contents to the target, so the test can check they
        // survive.
        QTest::newRow("full disk") << "old.pcf" << true;
        // An absolute path is used as it is.
        QTest::newRow("read-only folder") << "/proc/snapvale-export.pcf" << false;
        // "photos" is the folder that sampleCard makes.
        QTest::newRow("a folder chosen as the file") << "photos" << false;
    }
    void failedExportLeavesTheOldFile()
    {
        QFETCH(QString, target);
        QFETCH(bool, fullDisk);
        // A 2 MiB image cannot fit under the 1 MiB file size limit, so the write fails partway.
        const QByteArray image = imageBytes(2 * 1048576);
        sampleCard(image);
        const QString path = target.startsWith(QLatin1Char('/')) ? target : file(target);
        if (fullDisk)
            QVERIFY(writeFile(path, "old contents"));
        // Listed before the export, so any file the export leaves behind would show up as a
        // difference.
        const QStringList before = QDir(m_files->path()).entryList(QDir::Files);
        f.open();
        std::unique_ptr<FileSizeLimit> limit;
        exportShownCard(path,
                        [&](QWidget *) {
                            if (fullDisk)
                                limit = std::make_unique<FileSizeLimit>(1048576);
                        },
                        {app::Answer::Ok}); // the failure
        // The limit is lifted before the checks, so readFile and the listing are not affected by
        // it.
        limit.reset();
        QVERIFY(f.dialogs().allAnswersUsed());
        QCOMPARE(f.dialogs().lastTitle(), QStringLiteral("Error"));
        // The message starts with the target's native path, followed by the reason.
        QVERIFY2(f.dialogs().lastMessage().startsWith(QDir::toNativeSeparators(path)
                                                      + QStringLiteral(" could not be written: ")),
                 qPrintable(f.dialogs().lastMessage()));
        QCOMPARE(QDir(m_files->path()).entryList(QDir::Files), before); // no half file beside it
        if (fullDisk)
            QCOMPARE(readFile(path), QByteArray("old contents"));
    }

    void storedImageIsExported()
    {
        const QByteArray image = imageBytes(5000);
        QVERIFY(writeFile(file(QStringLiteral("beach.jpg")), image));
        QString name = QStringLiteral("beach.jpg");
        // ImportImageToStore returns the store folder and may change `name`; the card uses
        // whatever name comes back.
        QCOMPARE(data::ImportImageToStore(file(QStringLiteral("beach.jpg")), name), QStringLiteral("@:\\Home"));
        addCard({{"FileName", name}, {"FolderName", "@:\\Home"}});
        f.open();
        exportShownCard(file(QStringLiteral("beach.pcf")));
        QCOMPARE(readExported(file(QStringLiteral("beach.pcf"))).image, image);
        // The suggested export name is the stored image's name without its suffix.
        QCOMPARE(f.dialogs().asked().last().file.fileName, QStringLiteral("beach"));
    }

    // The image goes straight into the store: at no moment of the import is there a copy of it
    // in the temporary folder that a kill could leave behind. The thumbnail is made from the
    // stored bytes.
    void storeImportWritesNoTemporaryCopy()
    {
        const QByteArray image = imageBytes(1048576 + 777);
        sampleCard(image);
        f.open();
        exportShownCard(file(QStringLiteral("tree.pcf")));
        f.stop();
        QVERIFY(f.start());
        // A temporary folder of this test's own, which nothing else writes into.
        const QString temporary = file(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(temporary));
        const QByteArray oldTemporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporary));
        // Starts as a non-empty list, so the check below fails if the thumbnail hook never runs.
        QStringList temporaryFiles{QStringLiteral("not asked")};
        QByteArray thumbnailSource;
        // Runs during the import. It records what the temporary folder holds at that moment and
        // which bytes the thumbnail was made from.
        app::ctx().makeThumbnail = [&](QIODevice &stored) {
            temporaryFiles = QDir(temporary).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
            thumbnailSource = stored.readAll();
            return QByteArray();
        };
        f.open();
        f.dialogs().answerText(file(QStringLiteral("tree.pcf")));
        f.dialogs().answer(app::Answer::Yes);
        f.press(QStringLiteral("mnuImportPCF"));
        // The hook and TMPDIR are restored before any check, since a failing QCOMPARE returns at
        // once and would skip this.
        app::ctx().makeThumbnail = nullptr;
        if (oldTemporary.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTemporary);
        QVERIFY(f.dialogs().allAnswersUsed());
        QCOMPARE(temporaryFiles, QStringList());
        QCOMPARE(thumbnailSource, image);
        QCOMPARE(f.field(f.window()->currentPhotoId(), QStringLiteral("FolderName")).toString(),
                 QStringLiteral("@:\\Home"));
    }

    // The editor shows CR LF and a lone CR as line breaks; the note still leaves as stored, by
    // an export and by a save of the card's other boxes.
    void noteKeepsItsStoredLineEnds()
    {
        // The note has four line breaks — CR LF, CR, LF, then CR LF — so the editor shows 5
        // blocks, the last one empty.
        const QString note = QStringLiteral("Dear Ann,\r\nthe tree.\rGrandpa\n\r\n");
        const QString id = addCard({{"Town", "Ely"}, {"Note", note}});
        f.open();
        QCOMPARE(f.control<QPlainTextEdit>(QStringLiteral("txtNote"))->blockCount(), 5);
        exportShownCard(file(QStringLiteral("note.pcf")));
        QCOMPARE(readExported(file(QStringLiteral("note.pcf"))).card.note, note);

        // The first press starts editing and the second saves. The "s" typed in between gives the
        // save a change to store.
        f.press(QStringLiteral("Edit-Save"));
        auto *town = f.control<QLineEdit>(QStringLiteral("txtTown"));
        town->setFocus();
        town->end(false);
        QTest::keyClicks(town, QStringLiteral("s"));
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.field(id, QStringLiteral("Town")).toString(), QStringLiteral("Elys"));
        // The saved note keeps its original CR and LF characters.
        QCOMPARE(f.field(id, QStringLiteral("Note")).toString(), note);
    }

    // A stored image's folder names the sender's store. Without the image the new card must not
    // point into this store, where the same name is someone else's photo.
    void cardWithoutItsImageDoesNotPointIntoTheStore_data()
    {
        QTest::addColumn<bool>("withImage");
        QTest::newRow("card only") << false;
        QTest::newRow("image question cancelled") << true;
    }
    void cardWithoutItsImageDoesNotPointIntoTheStore()
    {
        QFETCH(bool, withImage);
        // Both data sets store a different image under IMG_0001.jpg.
        QVERIFY(writeFile(file(QStringLiteral("ours.jpg")), imageBytes(5000)));
        QString name = QStringLiteral("IMG_0001.jpg");
        QCOMPARE(data::ImportImageToStore(file(QStringLiteral("ours.jpg")), name), QStringLiteral("@:\\Home"));
        addCard({{"FileName", name}, {"FolderName", "@:\\Home"}, {"Town", "Ely"}});
        f.open();
        exportShownCard(file(QStringLiteral("ely.pcf")), [withImage](QWidget *w) {
            auto *image = test::requireChild<QCheckBox>(w, QStringLiteral("chkImage"));
            // Clicks only when the tick differs from the row's wish, so the box ends up ticked
            // exactly when withImage is true.
            if (image->isChecked() != withImage)
                image->click();
        });
        f.stop();
        QVERIFY(f.start());
        QVERIFY(writeFile(file(QStringLiteral("theirs.jpg")), imageBytes(7000)));
        name = QStringLiteral("IMG_0001.jpg");
        QCOMPARE(data::ImportImageToStore(file(QStringLiteral("theirs.jpg")), name), QStringLiteral("@:\\Home"));
        // The name is kept unchanged, so a card pointing into the store with it would show this
        // data set's own image.
        QCOMPARE(name, QStringLiteral("IMG_0001.jpg"));
        f.open();
        f.dialogs().answerText(file(QStringLiteral("ely.pcf")));
        if (withImage)
            f.dialogs().answer(app::Answer::Cancel);
        f.press(QStringLiteral("mnuImportPCF"));
        QVERIFY(f.dialogs().allAnswersUsed());
        const QString id = f.window()->currentPhotoId();
        QCOMPARE(f.field(id, QStringLiteral("Town")).toString(), QStringLiteral("Ely"));
        QCOMPARE(f.field(id, QStringLiteral("FileName")).toString(), QStringLiteral("IMG_0001.jpg"));
        // Without its image, the card keeps the name but has no folder at all.
        QVERIFY(f.field(id, QStringLiteral("FolderName")).isNull());
    }

    // A name longer than the field is shortened before its extension, said once, and kept the
    // same by the card and by wherever the image goes.
    void imageNameOverTheFieldSizeIsShortenedAlike_data()
    {
        QTest::addColumn<app::Answer>("imageTo");
        QTest::newRow("into the store") << app::Answer::Yes;
        QTest::newRow("into a file") << app::Answer::No;
        QTest::newRow("not imported") << app::Answer::Cancel;
    }
    void imageNameOverTheFieldSizeIsShortenedAlike()
    {
        QFETCH(app::Answer, imageTo);
        const QByteArray image = imageBytes(3000);
        QBuffer imageIn;
        imageIn.setData(image);
        imageIn.open(QIODevice::ReadOnly);
        pcf::PcfExport what;
        // A 300-character name: 296 letters plus ".jpg". It is written with writePcf directly,
        // because a card in the data set cannot hold a name that long.
        what.card.texts[pcf::FileName] = QString(296, QLatin1Char('n')) + QStringLiteral(".jpg");
        what.card.texts[pcf::FolderName] = QStringLiteral("/photos");
        what.image = &imageIn;
        QFile out(file(QStringLiteral("long.pcf")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        pcf::writePcf(out, what, DefaultKey, QStringLiteral("1.2.7001"));
        out.close();
        // 251 letters plus ".jpg" gives 255 characters, the field size; the shortening falls
        // before the extension.
        const QString kept = QString(251, QLatin1Char('n')) + QStringLiteral(".jpg");

        f.open();
        f.dialogs().answerText(file(QStringLiteral("long.pcf")));
        // Ok answers the shortened-name message, which is asked second, right after the file
        // dialog.
        f.dialogs().answer(app::Answer::Ok);
        f.dialogs().answer(imageTo);
        if (imageTo == app::Answer::No)
            f.dialogs().answerText(file(QStringLiteral("saved.jpg")));
        f.press(QStringLiteral("mnuImportPCF"));
        QVERIFY(f.dialogs().allAnswersUsed());
        const app::MessageRequest &told = f.dialogs().asked().at(1).message;
        QCOMPARE(told.title, QStringLiteral("Import Image"));
        QCOMPARE(told.text, QStringLiteral("The image's name is longer than 255 characters. It is kept as:\r") + kept);
        const QString id = f.window()->currentPhotoId();
        if (imageTo == app::Answer::Yes) {
            QCOMPARE(f.field(id, QStringLiteral("FileName")).toString(), kept);
            // The store holds exactly one image, under the shortened name.
            QCOMPARE(data::StoredImageNames(QStringLiteral("@:\\Home")), QStringList{kept});
            const data::TemporaryImageFile stored = data::extractForViewing(QStringLiteral("@:\\Home"), kept);
            QCOMPARE(readFile(stored.path()), image);
        } else if (imageTo == app::Answer::No) {
            // The save dialog suggests the shortened name.
            QCOMPARE(f.dialogs().asked().last().file.fileName, kept);
            QCOMPARE(readFile(file(QStringLiteral("saved.jpg"))), image);
        } else {
            QCOMPARE(f.field(id, QStringLiteral("FileName")).toString(), kept);
        }
    }

    // Bad files: a clear message, and the data set unchanged.
    void badFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("message");
        const QString corrupted = QStringLiteral("PhotoCard Format file is corrupted.");
        QTest::newRow("zero-length file") << QByteArray() << corrupted;
        QTest::newRow("not a PCF file") << QByteArray("GIF89a and more bytes than eleven") << corrupted;
        // For this row a folder is made at the path instead of a file.
        QTest::newRow("a folder") << QByteArray("folder") << "cannot be opened: it is not a readable file.";
    }
    void badFilesChangeNothing()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        QString path = file(QStringLiteral("bad.pcf"));
        if (contents == "folder")
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeFile(path, contents));
        f.open();
        f.dialogs().answerText(path);
        // Ok answers the read error message.
        f.dialogs().answer(app::Answer::Ok);
        f.press(QStringLiteral("mnuImportPCF"));
        // Only the end of the message is compared.
        QVERIFY(f.dialogs().lastMessage().endsWith(message));
        QCOMPARE(f.dialogs().lastTitle(), QStringLiteral("PCF File Read Error"));
        // No photo, person or occasion was created.
        QCOMPARE(rows("Photo") + rows("People") + rows("Occasion"), 0);
    }

    // Damage after the card's texts begin: found before anything is written, and before the
    // password is asked for (a file cut by a few bytes is told at once).
    void truncatedFileChangesNothing_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("cut");
        // Each row cuts a number of bytes off the end of the file; even the longest cut, 25 bytes,
        // stays within the card's texts.
        QTest::newRow("into the image") << "" << 11;
        QTest::newRow("into the image, with a password") << "Open Sesame" << 3;
        QTest::newRow("into the note, with a password") << "Open Sesame" << 25;
    }
    void truncatedFileChangesNothing()
    {
        QFETCH(QString, password);
        QFETCH(int, cut);
        sampleCard(imageBytes(10));
        f.open();
        exportShownCard(file(QStringLiteral("whole.pcf")), [password](QWidget *w) {
            auto *box = test::requireChild<QLineEdit>(w, QStringLiteral("txtPassword"));
            box->setFocus();
            // An empty password types nothing, so that file has no password.
            QTest::keyClicks(box, password);
        });
        f.stop();
        QVERIFY(f.start());
        const QByteArray whole = readFile(file(QStringLiteral("whole.pcf")));
        QVERIFY(writeFile(file(QStringLiteral("cut.pcf")), whole.left(whole.size() - cut)));
        f.open();
        f.dialogs().answerText(file(QStringLiteral("cut.pcf")));
        f.dialogs().answer(app::Answer::Ok);
        f.press(QStringLiteral("mnuImportPCF"));
        QVERIFY(f.dialogs().allAnswersUsed());
        // Even the files that have a password fail before it is asked for.
        QCOMPARE(f.dialogs().asked().size(), 2); // the file, then the message: no password prompt
        QCOMPARE(f.dialogs().lastMessage(), QStringLiteral("PhotoCard Format file is corrupted."));
        QCOMPARE(rows("Photo") + rows("People") + rows("Occasion"), 0);
    }

    // The card, its new occasion and people and their links: all or nothing.
    void importIsOneTransaction()
    {
        sampleCard({});
        f.open();
        exportShownCard(file(QStringLiteral("card.pcf")));
        f.stop();
        QVERIFY(f.start());
        // Makes inserting a link into PhotoPeople fail. By then the card, occasion and people have
        // already been inserted in the same import.
        failOn(QStringLiteral("PhotoPeople"), QStringLiteral("INSERT"));
        f.open();
        f.dialogs().answerText(file(QStringLiteral("card.pcf")));
        f.dialogs().answer(app::Answer::Ok); // the error report
        f.press(QStringLiteral("mnuImportPCF"));
        QCOMPARE(f.dialogs().lastTitle(), app::ErrorReportTitle);
        // Everything inserted before the failure was rolled back.
        QCOMPARE(rows("Photo") + rows("People") + rows("Occasion"), 0);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM PhotoID")), 0); // no identifier was used up
    }

    // A save of the image that fails is told and the dialog asked again; the card keeps the
    // exported name until the image is somewhere. (On the full disk the user gives up.)
    void failedImageSaveAsksAgain_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("full disk") << "full.jpg" << true;
        QTest::newRow("read-only folder") << "/proc/snapvale-image.jpg" << false;
    }
    void failedImageSaveAsksAgain()
    {
        QFETCH(QString, target);
        QFETCH(bool, fullDisk);
        // A 3 MiB image runs past the 2 MiB limit set on the full-disk row.
        const QByteArray image = imageBytes(3 * 1048576);
        sampleCard(image);
        f.open();
        exportShownCard(file(QStringLiteral("card.pcf")));
        f.stop();
        QVERIFY(f.start());
        f.open();
        const QString path = target.startsWith(QLatin1Char('/')) ? target : file(target);
        const QStringList before = QDir(m_files->path()).entryList(QDir::Files);
        // Answers in order: the .pcf file, No to save the image as a file, the failing target, Ok
        // to the error, then a second save dialog. That second dialog gets no path on the full
        // disk, which gives up, and kept.jpg otherwise.
        f.dialogs().answerText(file(QStringLiteral("card.pcf")));
        f.dialogs().answer(app::Answer::No);
        f.dialogs().answerText(path);
        f.dialogs().answer(app::Answer::Ok); // the failure
        f.dialogs().answerText(fullDisk ? std::nullopt : std::optional<QString>(file(QStringLiteral("kept.jpg"))));
        {
            // The limit lives only for the press and is lifted before the checks read any file.
            std::unique_ptr<FileSizeLimit> limit = fullDisk ? std::make_unique<FileSizeLimit>(2 * 1048576) : nullptr;
            f.press(QStringLiteral("mnuImportPCF"));
        }
        QVERIFY(f.dialogs().allAnswersUsed());
        const auto &asked = f.dialogs().asked();
        QCOMPARE(asked.at(3).message.title, QStringLiteral("Error"));
        QVERIFY(asked.at(3).message.text.startsWith(QDir::toNativeSeparators(path)
                                                    + QStringLiteral(" could not be written: ")));
        // Five dialogs in all: file, question, save, error, save again.
        QCOMPARE(asked.size(), 5);
        // The failed target is never left behind.
        QVERIFY(!QFileInfo::exists(path));
        const QString id = f.window()->currentPhotoId();
        if (fullDisk) {
            QCOMPARE(QDir(m_files->path()).entryList(QDir::Files), before); // no half file
            // Giving up leaves the card with the name it was exported with.
            QCOMPARE(f.field(id, QStringLiteral("FileName")).toString(), QStringLiteral("tree.jpg"));
        } else {
            QCOMPARE(readFile(file(QStringLiteral("kept.jpg"))), image);
            QCOMPARE(f.field(id, QStringLiteral("FileName")).toString(), QStringLiteral("kept.jpg"));
        }
    }
};

QTEST_MAIN(TestPcfExchange)
#include "tst_pcfexchange.moc"
