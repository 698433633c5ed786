// Thumbnail decoding speed on 300 photo-like 12-megapixel JPEGs: the program's reduced-size
// decoder on one thread, on every core, and through the thumbnail control, side by side with
// vipsthumbnail on the same files. Prints thumbnails per second; asserts nothing.
#include "photoset.h"

#include "components/thumbnaildecoder.h"
#include "components/thumbnailframe.h"
#include "app/appcontext.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>
#include <cstdio>

using namespace snv::components;

namespace {

constexpr int PhotoCount = 300;
const QSize PhotoSize(4000, 3000);

// Reads every file once and returns the bytes read; a file that cannot be opened adds nothing.
qint64 readAll(const QStringList &files)
{
    qint64 bytes = 0;
    for (const QString &file : files) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            bytes += f.readAll().size();
    }
    return bytes;
}

void report(const char *what, int count, qint64 ms, int threads)
{
    // Thumbnails per second: 300 in 1,500 ms gives 200. A time of 0 ms gives a rate of 0 instead
    // of dividing by zero.
    const double rate = ms > 0 ? count * 1000.0 / ms : 0;
    std::printf("%-44s %6lld ms  %7.1f thumbnails/s  %6.1f per core (%d)\n", what, qlonglong(ms), rate, rate / threads,
                threads);
}

qint64 timeDecoder(const QStringList &files, int threads, int &decoded)
{
    // A pool of its own caps decoding at threads workers without touching the global pool.
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    QElapsedTimer timer;
    timer.start();
    // blockingMapped returns only once every file is decoded, so the timer covers all of them.
    const QList<QImage> thumbs = QtConcurrent::blockingMapped<QList<QImage>>(&pool, files, [](const QString &file) {
        return decodeThumbnail(file, ThumbnailFrame::thumbnailSize());
    });
    const qint64 ms = timer.elapsed();
    // decoded is overwritten on each call; after main's two calls it holds the every-core count.
    decoded = int(std::count_if(thumbs.begin(), thumbs.end(), [](const QImage &i) { return !i.isNull(); }));
    return ms;
}

// Also measures the longest time the interface thread did not get to its events while the
// control loaded (a 5 ms heartbeat timer).
qint64 timeControl(const QStringList &files, int &shown, qint64 &longestStall)
{
    ThumbnailFrame frame;
    // The spy is attached before any file is shown, so an early loadingFinished is not missed.
    QSignalSpy finished(&frame, &ThumbnailFrame::loadingFinished);
    QElapsedTimer timer, beat;
    QTimer heartbeat;
    longestStall = 0;
    // beat.restart returns the milliseconds since the previous beat, so the maximum is the longest
    // stall.
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { longestStall = qMax(longestStall, beat.restart()); });
    timer.start();
    beat.start();
    heartbeat.start(5);
    for (const QString &file : files)
        frame.showFile(frame.prepare(file, QFileInfo(file).fileName(), QFileInfo(file).path()), file);
    // Runs the event loop for up to 600 s until loading finishes; a time-out leaves ms near
    // 600,000.
    finished.wait(600000);
    const qint64 ms = timer.elapsed();
    shown = 0;
    // Each item that ended up with a picture adds one.
    for (int item : frame.items())
        shown += frame.hasPicture(item);
    return ms;
}

// -1 when vipsthumbnail could not run.
qint64 timeVips(const QStringList &files, int concurrency)
{
    // Thumbnails are written into a temporary folder that is removed when the function returns.
    QTemporaryDir out;
    QProcess vips;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With 0 the variable is left as inherited, so vipsthumbnail uses its own default.
    if (concurrency > 0)
        env.insert(QStringLiteral("VIPS_CONCURRENCY"), QString::number(concurrency));
    vips.setProcessEnvironment(env);
    const QSize box = ThumbnailFrame::thumbnailSize();
    QStringList args{QStringLiteral("-s"), QStringLiteral("%1x%2").arg(box.width()).arg(box.height()),
                     QStringLiteral("-o"), out.path() + QStringLiteral("/%s.jpg")};
    args << files;
    QElapsedTimer timer;
    timer.start();
    // One process handles every file, and the time includes starting it.
    vips.start(QStringLiteral("vipsthumbnail"), args);
    // A time-out, a crash or a non-zero exit gives -1.
    if (!vips.waitForFinished(600000) || vips.exitStatus() != QProcess::NormalExit || vips.exitCode() != 0)
        return -1;
    return timer.elapsed();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // SNV_BENCH_CACHE in the environment overrides the compiled-in cache path.
    const QString cache = qEnvironmentVariableIsSet("SNV_BENCH_CACHE") ? qEnvironmentVariable("SNV_BENCH_CACHE")
                                                                       : QStringLiteral(SNV_BENCH_CACHE);
    const QStringList files = snv::bench::photoSet(cache + QStringLiteral("/photos12mp"), PhotoCount, PhotoSize);
    const qint64 bytes = readAll(files); // warm the page cache for every contender alike
    const int cores = QThread::idealThreadCount();
    std::printf("%d JPEGs of %dx%d, %.0f MB, thumbnails fitting %dx%d, %d cores\n", PhotoCount, PhotoSize.width(),
                PhotoSize.height(), bytes / 1e6, ThumbnailFrame::thumbnailSize().width(),
                ThumbnailFrame::thumbnailSize().height(), cores);

    int decoded = 0;
    // The decoder runs on 1 thread and then on idealThreadCount threads; the second run also sets
    // decoded for the lines printed below.
    report("Snapvale decoder, 1 thread", PhotoCount, timeDecoder(files, 1, decoded), 1);
    report("Snapvale decoder, every core", PhotoCount, timeDecoder(files, cores, decoded), cores);
    // The control goes through a thumbnail cache of this run's own: empty the first time, filled
    // the second; the user's cache is neither read nor written.
    QTemporaryDir thumbnails;
    snv::app::ctx().thumbnailCacheFolder = thumbnails.path() + QStringLiteral("/thumbnails");
    for (const char *what : {"Snapvale ThumbnailFrame, cold cache", "Snapvale ThumbnailFrame, warm cache"}) {
        int shown = 0;
        qint64 stall = 0;
        report(what, PhotoCount, timeControl(files, shown, stall), cores);
        std::printf("decoded %d of %d, shown %d of %d; longest interface stall while loading: %lld ms\n", decoded,
                    PhotoCount, shown, PhotoCount, qlonglong(stall));
    }

    // Without vipsthumbnail on the PATH the comparison is skipped, and the run still ends with 0.
    if (QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail")).isEmpty()) {
        std::printf("vipsthumbnail: skipped (not installed; Debian package libvips-tools)\n");
        return 0;
    }
    const qint64 vipsOne = timeVips(files, 1);
    // 0 sets no VIPS_CONCURRENCY, so vips chooses the concurrency.
    const qint64 vipsAll = timeVips(files, 0);
    if (vipsOne < 0 || vipsAll < 0) {
        std::printf("vipsthumbnail: skipped (it failed on these files)\n");
        return 0;
    }
    report("vipsthumbnail, VIPS_CONCURRENCY=1", PhotoCount, vipsOne, 1);
    report("vipsthumbnail, default concurrency", PhotoCount, vipsAll, cores);
    return 0;
}
