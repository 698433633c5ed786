// What a user waits for when a folder opens. Prints, side by side: the image explorer's first
// screen of a 1,000-photo folder with the shared thumbnail cache unusable (every picture
// decoded, as before the cache), cold (empty cache, filled on the way) and warm (second visit);
// and the interface thread's cost per image of listing "@:\Home" and of importing into the
// store, the old way (a catalogue connection and a flushed copy per image, a connection per
// import) beside the current one. The photos stay in the page cache for every run, so the
// figures compare the thumbnail work itself. Asserts nothing.
#include "benchdataset.h"
#include "photoset.h"

#include "app/appcontext.h"
#include "components/imageexplorer.h"
#include "components/thumbnailframe.h"
#include "data/dataset.h"
#include "data/imagestore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentMap>
#include <cstdio>

using namespace snv;
using namespace snv::components;

namespace {

constexpr int PhotoCount = 1000;
const QSize PhotoSize(2400, 1800);
constexpr int StoreCount = 200;

// The photo set, read once into the page cache so that every run starts alike.
QStringList cachedPhotoSet(const QString &folder, int count, QSize size)
{
    const QStringList files = bench::photoSet(folder, count, size);
    for (const QString &file : files) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            f.readAll();
    }
    return files;
}

// Opens a new explorer on `folder` and waits until every item on its first screen shows its
// picture; returns the time from asking for the folder, and the number of items on screen.
double firstScreen(const QString &folder, int &onScreen)
{
    ImageExplorer explorer;
    explorer.showFolder(folder); // before show: no start folder listed first
    explorer.show();
    auto *frame = explorer.findChild<ThumbnailFrame *>(QStringLiteral("Thumb"));
    auto *list = explorer.findChild<QListWidget *>(QStringLiteral("lstThumbnails"));
    QSignalSpy finished(frame, &ThumbnailFrame::loadingFinished);
    QElapsedTimer t;
    t.start();
    explorer.showFolder(QDir::rootPath()); // leave and come back: the timed listing
    explorer.showFolder(folder);
    while (list->count() > 0 && !list->visualItemRect(list->item(0)).isValid()) // laid out in batches
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QList<int> visible;
    const QList<int> items = frame->items();
    for (int row = 0; row < list->count(); ++row)
        if (list->visualItemRect(list->item(row)).intersects(list->viewport()->rect()))
            visible << items.at(row);
    onScreen = int(visible.size());
    while (!std::all_of(visible.begin(), visible.end(), [frame](int item) { return frame->hasPicture(item); }))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double ms = bench::millisecondsOf(t);
    finished.wait(600000); // the rest of the folder, so that a cold run fills the whole cache
    return ms;
}

// Best of three runs of each: the machine's other work only ever adds time.
void reportFirstScreens(const QString &photos)
{
    QTemporaryDir caches;
    const QString blocked = caches.path() + QStringLiteral("/blocked");
    QFile(blocked).open(QIODevice::WriteOnly); // a file where the folder would be: nothing is kept
    int onScreen = 0;
    double none = 1e9, cold = 1e9, warm = 1e9;
    for (int run = 0; run < 3; ++run) {
        app::ctx().thumbnailCacheFolder = blocked;
        none = std::min(none, firstScreen(photos, onScreen));
        app::ctx().thumbnailCacheFolder = caches.path() + QStringLiteral("/thumbnails%1").arg(run);
        cold = std::min(cold, firstScreen(photos, onScreen));
        warm = std::min(warm, firstScreen(photos, onScreen));
    }
    std::printf("\nFirst screen of a %d-photo folder (%dx%d JPEGs), %d thumbnails on screen, %d cores, best of 3:\n",
                PhotoCount, PhotoSize.width(), PhotoSize.height(), onScreen, QThread::idealThreadCount());
    std::printf("  %-28s %-28s %-28s\n", "no cache (as before)", "cold (empty cache)", "warm (second visit)");
    std::printf("  %-28s %-28s %-28s\n", qPrintable(QStringLiteral("%1 ms").arg(none, 0, 'f', 0)),
                qPrintable(QStringLiteral("%1 ms").arg(cold, 0, 'f', 0)),
                qPrintable(QStringLiteral("%1 ms").arg(warm, 0, 'f', 0)));
}

// The old listing: the catalogue opened again for every image, and every copy flushed to disk.
double listOldWay(const QStringList &names)
{
    QElapsedTimer t;
    t.start();
    for (const QString &name : data::StoredImageNames(data::StoreHomeFolder)) {
        qint64 id = 0;
        QString databaseId, thumbId;
        data::LocateStoredImage(data::currentDataSet().workspace(), name, data::StoreHomeFolder, id, databaseId,
                                thumbId);
        QTemporaryFile copy;
        copy.open();
        copy.close();
        data::ExtractStoredImage(id, databaseId, copy.fileName(), data::CopyKind::Kept);
    }
    return bench::millisecondsOf(t) / names.size();
}

double listNewWay(const QStringList &names)
{
    QElapsedTimer t;
    t.start();
    for (const data::StoredImage &image : data::StoredImagesIn(data::StoreHomeFolder))
        data::extractForViewing(image);
    return bench::millisecondsOf(t) / names.size();
}

void reportStore(const QString &photos)
{
    bench::BenchDataSet set;
    set.create(0);
    data::OpenDataSetFile();
    const QStringList small = cachedPhotoSet(photos, StoreCount, {640, 480});
    QElapsedTimer t;
    t.start();
    for (const QString &file : small) {
        QString name = QFileInfo(file).fileName();
        data::ImportImageToStore(file, name); // a connection and checks for each, as before
    }
    const double importBefore = bench::millisecondsOf(t) / StoreCount;
    t.restart();
    {
        data::StoreImport import;
        for (const QString &file : small) {
            QString name = QFileInfo(file).fileName();
            import.add(file, name);
        }
    }
    const double importAfter = bench::millisecondsOf(t) / StoreCount;
    const QStringList names = data::StoredImageNames(data::StoreHomeFolder);
    const double listBefore = listOldWay(names);
    const double listAfter = listNewWay(names);
    std::printf("\nInternal image store, %lld images of 640x480 (%.0f kB each), per image on the interface thread:\n",
                qlonglong(names.size()), QFileInfo(small.first()).size() / 1e3);
    std::printf("  %-36s %10s %10s\n", "", "before", "after");
    std::printf("  %-36s %7.2f ms %7.2f ms\n", "listing \"@:\\Home\" (copy for thumbnail)", listBefore, listAfter);
    std::printf("  %-36s %7.2f ms %7.2f ms\n", "import", importBefore, importAfter);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // window placements go to a private settings store
    const QString cache = qEnvironmentVariableIsSet("SNV_BENCH_CACHE") ? qEnvironmentVariable("SNV_BENCH_CACHE")
                                                                       : QStringLiteral(SNV_BENCH_CACHE);
    const QString photos = cache + QStringLiteral("/photos1000");
    cachedPhotoSet(photos, PhotoCount, PhotoSize);
    reportFirstScreens(photos);
    reportStore(cache + QStringLiteral("/photos640"));
    return 0;
}
