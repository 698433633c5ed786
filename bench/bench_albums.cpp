// The album windows at family scale: the album tabs window with 2,000 albums on 40 dividers
// (first paint, switching tabs) and the thumbnails window on a 1,000-photo album (the first
// screenful of pictures, and the longest time the interface went without answering events).
#include "benchdataset.h"

#include "album/albumiconmodel.h"
#include "album/albumtabswindow.h"
#include "album/albumthumbnailswindow.h"
#include "album/albumthumbnailview.h"
#include "app/appcontext.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/identifiers.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListView>
#include <QListWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace snv;

namespace {

// Forty dividers of fifty albums each give the 2,000 albums that fillAlbums writes.
// AlbumsPerDivider is also the number of icon pictures made, so album a of every divider reuses
// icon a.
constexpr int Dividers = 40;
constexpr int AlbumsPerDivider = 50;
// Photos 1 to 1000 of the data set are pointed at the generated files and all linked to album
// 000001, which is the album benchThumbnails opens.
constexpr int AlbumPhotos = 1000;

// Photos of a 1,000-photo album and the pictures of album icons, made once and kept.
QString makePictures(int count, QSize size)
{
    // The folder name carries the picture size, so the 400x300 icons and the 1600x1200 photos go
    // to separate folders, for example albums-400x300.
    const QString folder = QStringLiteral(SNV_BENCH_CACHE "/albums-%1x%2").arg(size.width()).arg(size.height());
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(i, 4, 10, QLatin1Char('0'));
        // A file left by an earlier run is kept, so only the first run pays for drawing and
        // encoding.
        if (QFileInfo::exists(path))
            continue;
        QImage image(size, QImage::Format_RGB32);
        // The hue steps by 7 degrees per picture (picture 3 gets hue 21), so neighbouring pictures
        // differ. Every eighth row gets a gradient, which gives the JPEG encoder some detail.
        image.fill(QColor::fromHsv(i * 7 % 360, 120, 200));
        for (int y = 0; y < size.height(); y += 8)
            for (int x = 0; x < size.width(); ++x)
                image.setPixelColor(x, y, QColor::fromHsv((i + x) % 360, 200, 150));
        image.save(path, "JPG", 85);
    }
    return folder;
}

// This must build the same name as makePictures: the index is zero-padded to four digits, so 7
// gives IMG_0007.jpg.
QString picturePath(const QString &folder, int i)
{
    return QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(i, 4, 10, QLatin1Char('0'));
}

void fillAlbums(const QString &iconFolder, const QString &photoFolder)
{
    data::Database &db = data::currentDataSet().db();
    // All the divider, album and photo writes go into one transaction, which is committed only
    // after the last write.
    data::Transaction tx(db);
    for (int d = 1; d <= Dividers; ++d) {
        db.execute(QStringLiteral("INSERT INTO Tab (TabID, TabName) VALUES (?1, ?2)"),
                   {data::FormatID(d), QStringLiteral("Divider %1").arg(d)});
        for (int a = 0; a < AlbumsPerDivider; ++a) {
            // Album numbers run from 1 to 2000 across the dividers. For example, divider 2 with a
            // = 0 gives n = 51.
            const int n = (d - 1) * AlbumsPerDivider + a + 1;
            db.execute(QStringLiteral("INSERT INTO Selection (SelectionID, TabID, AlbumName, AlbumSize, AlbumImage) "
                                      "VALUES (?1, ?2, ?3, ?4, ?5)"),
                       {data::FormatID(n), data::FormatID(d), QStringLiteral("Album %1").arg(n),
                        QString::number(n % 300), picturePath(iconFolder, a)});
        }
    }
    // Photo IDs 1 to 1000 come from set.create(AlbumPhotos) in main, which runs before this
    // function. An UPDATE whose PhotoID matches no row changes nothing.
    for (int i = 1; i <= AlbumPhotos; ++i) {
        db.execute(QStringLiteral("UPDATE Photo SET FileName = ?2, FolderName = ?3 WHERE PhotoID = ?1"),
                   {data::FormatID(i), QFileInfo(picturePath(photoFolder, i - 1)).fileName(), photoFolder});
        db.execute(QStringLiteral("INSERT INTO SelectionPhoto (SelectionID, PhotoID) VALUES ('000001', ?1)"),
                   {data::FormatID(i)});
    }
    tx.commit();
}

// Returns the time taken to process pending events and then repaint synchronously. The callers
// here ignore the value and time the whole step themselves.
double paintNow(QWidget *w)
{
    QElapsedTimer t;
    t.start();
    // Pending events are processed first, so layout and queued updates from the previous call are
    // done before repaint() forces the paint.
    QApplication::processEvents();
    w->repaint();
    return bench::millisecondsOf(t);
}

void benchTabs()
{
    QElapsedTimer t;
    t.start();
    auto *window = new album::AlbumTabsWindow;
    window->resize(900, 650);
    window->loadDividers();
    window->show();
    paintNow(window);
    // firstPaint covers construction, loadDividers, show and the first paint, because t was
    // started before the window was created.
    const double firstPaint = bench::millisecondsOf(t);
    QList<double> switches;
    // The loop starts at index 1, so the tab at index 0 is not timed as a switch.
    for (int i = 1; i < window->tabCount(); ++i) {
        t.restart();
        window->selectTab(i);
        paintNow(window);
        switches << bench::millisecondsOf(t);
    }
    // After sorting, the middle element is the median and the last element is the longest switch.
    std::sort(switches.begin(), switches.end());
    t.restart();
    // Waits in steps of up to 50 ms until the icon model has no pictures pending. This measures
    // how much longer the last selected tab's icons take after its paint.
    while (window->icons()->picturesPending())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf("album tabs, %d albums on %d dividers: first paint %.1f ms; tab switch median %.1f ms, longest %.1f ms "
                "(goal: < 100 ms each); last tab's %d pictures in %.1f ms more\n",
                Dividers * AlbumsPerDivider, Dividers, firstPaint, switches.at(switches.size() / 2), switches.last(),
                window->icons()->rowCount(), bench::millisecondsOf(t));
    delete window;
}

// The items the thumbnail grid shows without scrolling.
QList<int> firstScreenful(album::AlbumThumbnailView &view)
{
    QList<int> shown;
    for (int row = 0; row < view.count(); ++row) {
        // Stops at the first row whose rectangle lies outside the viewport, treating every later
        // row as also off screen.
        if (!view.visualRect(view.model()->index(row, 0)).intersects(view.viewport()->rect()))
            break; // the rows below the screen
        shown << row;
    }
    return shown;
}

void benchThumbnails(const char *cache)
{
    // Opens album 000001, the album fillAlbums linked every photo to.
    auto *window = new album::AlbumThumbnailsWindow(QStringLiteral("000001"), QStringLiteral("Album 1"));
    window->resize(1000, 700);
    window->show();
    QApplication::processEvents();
    QElapsedTimer gap, total;
    qint64 longest = 0;
    // A 1 ms timer fires only when the event loop runs. The time between two timeouts therefore
    // measures how long the interface thread went without handling events.
    QTimer ticker;
    ticker.setInterval(1);
    int longestAt = 0; // items listed when the longest stall ended
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (gap.nsecsElapsed() > longest) {
            longest = gap.nsecsElapsed();
            longestAt = window->frame()->count();
        }
        gap.restart();
    });
    total.start();
    gap.start();
    window->load();
    // load() runs synchronously before the ticker starts, so its own duration becomes the first
    // candidate for the longest stall.
    longest = gap.nsecsElapsed(); // load() itself reads the album and lists the first slice
    longestAt = window->frame()->count();
    gap.restart();
    ticker.start();
    double screenful = -1;
    QList<int> screen;
    while (window->isLoading() || window->frame()->isLoading()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (screenful < 0) {
            // The visible rows are taken once, as soon as 200 items are listed or the window stops
            // loading. After that the set is fixed.
            if (screen.isEmpty() && (window->frame()->count() >= 200 || !window->isLoading()))
                screen = firstScreenful(*window->frame());
            // The screenful time is recorded when every visible item has its picture. If loading
            // ends first, screenful stays at -1.
            if (!screen.isEmpty()
                && std::all_of(screen.begin(), screen.end(), [&](int i) { return window->frame()->hasPicture(i); }))
                screenful = bench::millisecondsOf(total);
        }
    }
    ticker.stop();
    std::printf("album thumbnails, %d photos, %s: first screenful (%lld pictures) %.1f ms (goal: < 300 ms); all loaded "
                "%.0f ms; "
                "longest stall %.1f ms (goal: < 50 ms), ending with %d photos listed\n",
                AlbumPhotos, cache, qlonglong(screen.size()), screenful, bench::millisecondsOf(total), longest / 1e6,
                longestAt);
    delete window;
}

} // namespace

int main(int argc, char **argv)
{
    // Keeps any QT_QPA_PLATFORM already set and otherwise uses offscreen, so no display is needed.
    // It has to be set before QApplication is constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString icons = makePictures(AlbumsPerDivider, QSize(400, 300));
    const QString photos = makePictures(AlbumPhotos, QSize(1600, 1200));
    bench::BenchDataSet set;
    set.create(AlbumPhotos);
    data::OpenDataSetFile();
    fillAlbums(icons, photos);
    benchTabs();
    // The run's own thumbnail cache (see BenchDataSet) is empty at first and filled by then.
    benchThumbnails("cold thumbnail cache");
    benchThumbnails("warm thumbnail cache");
    // Releases the shared data set before main returns.
    app::ctx().dataSet.reset();
    return 0;
}
