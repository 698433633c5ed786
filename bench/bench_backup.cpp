// bench_backup [cards] [store MiB]: a backup of a data set of `cards` cards (three people each,
// 999,999 by default) with an image store of `store MiB` (1,024 by default, 8 MiB photographs),
// test restore included, against `sqlite3 .backup` of the data set plus `cp` of the store's
// files (with and without a final `sync`), and the longest time one backup slice held the open
// catalogue. Goal: at least 0.5x the plain copy; no slice over 100 ms.
#include "benchdataset.h"

#include "app/appcontext.h"
#include "app/settings.h"
#include "app/taskcontrol.h"
#include "data/dataset.h"
#include "data/datasetbackup.h"
#include "data/imagestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

using namespace snv;

namespace {

constexpr qint64 PhotoBytes = 8 * 1024 * 1024;

qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// sqlite3 .backup of the data set and cp of every store file into `target`.
double plainCopy(const QString &data, const QString &target, bool sync)
{
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    QElapsedTimer clock;
    clock.start();
    if (!run(QStringLiteral("sqlite3"),
             {data + data::DataSetFileName, QStringLiteral(".backup '%1'").arg(target + data::DataSetFileName)}))
        return -1;
    QStringList store = data::DataSetFiles(data);
    store.removeAll(data::DataSetFileName);
    for (QString &file : store)
        file = data + file;
    if (!run(QStringLiteral("cp"), store << target))
        return -1;
    if (sync && !run(QStringLiteral("sync"), {}))
        return -1;
    return bench::millisecondsOf(clock);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int cards = std::min(argc > 1 ? QByteArray(argv[1]).toInt() : 999999, 999999);
    const qint64 storeMiB = argc > 2 ? QByteArray(argv[2]).toLongLong() : 1024;
    bench::BenchDataSet set;
    QElapsedTimer clock;
    clock.start();
    const QString data = set.create(cards, true);
    data::OpenDataSetFile();
    const QString photo = set.folder() + QStringLiteral("../photo.jpg");
    if (!bench::writeRandomFile(photo, PhotoBytes))
        return 1;
    for (qint64 i = 0; i < storeMiB * 1024 * 1024 / PhotoBytes; ++i) {
        QString name = QStringLiteral("photo%1.jpg").arg(i);
        data::ImportImageToStore(photo, name);
    }
    QFile::remove(photo);
    const qint64 dataSetBytes = QFileInfo(data + data::DataSetFileName).size();
    const qint64 storeBytes = folderBytes(data) - dataSetBytes;
    std::printf(
        "data set: %d cards with 3 people each, %.1f MiB; image store %.1f MiB in %d files (seeded in %.0f s)\n", cards,
        dataSetBytes / 1048576.0, storeBytes / 1048576.0, int(data::DataSetFiles(data).size() - 1),
        clock.elapsed() / 1000.0);

    app::SaveSetting(QStringLiteral("Snapvale"), QStringLiteral("Backup"), QStringLiteral("Folder"),
                     set.folder() + QStringLiteral("../Backups"));
    app::TaskControl task;
    data::DataSetBackup backup(QStringLiteral("Back Up Now"));
    clock.restart();
    int slices = 0;
    while (!backup.copyStep(task))
        ++slices;
    const double copied = bench::millisecondsOf(clock);
    backup.test(task);
    const double tested = bench::millisecondsOf(clock) - copied;
    backup.finish();
    const double total = bench::millisecondsOf(clock);
    std::printf("Snapvale backup: copy %.0f ms in %d slices, test restore %.0f ms (%s), total %.0f ms\n", copied,
                slices + 1, tested, qPrintable(backup.testResult()), total);
    std::printf("longest hold of the open catalogue by one slice: %lld ms (goal: at most 100 ms)\n",
                backup.longestStall());

    app::ctx().dataSet.reset();
    const QString target = set.folder() + QStringLiteral("../plain/");
    const double plain = plainCopy(data, target, false);
    const double plainSynced = plainCopy(data, target, true);
    QDir(target).removeRecursively();
    if (plain < 0) {
        std::printf("sqlite3 .backup + cp: skipped (sqlite3 or cp failed)\n");
        return 0;
    }
    std::printf("sqlite3 .backup + cp: %.0f ms; with sync: %.0f ms\n", plain, plainSynced);
    std::printf("Snapvale (copy, flushed, and tested) against the plain copy with sync: %.2fx (goal: at least 0.5x); "
                "copy alone: %.2fx\n",
                plainSynced / total, plainSynced / copied);
    return 0;
}
