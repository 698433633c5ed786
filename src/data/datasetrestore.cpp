/*
 * Restores a backup into the data folder through a marker file, so that work cut short can be
 * finished on a later open. RestoreDataSetFiles holds the data set file, writes the backup's
 * absolute path into the marker, flushes the folder, copies every file into place and then removes
 * the marker. FinishInterruptedRestore reads that marker and runs the same copying again from the
 * named backup. The marker is the only state shared between the two paths, and both copy through
 * putFilesInPlace.
 */
#include "datasetrestore.h"

#include "app/appcontext.h"
#include "dataset.h"
#include "datasetbackup.h"
#include "durablefile.h"
#include "engine/engineerror.h"
#include "engine/filehold.h"
#include "imagestore.h"
#include "testpoint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace snv::data {

namespace {

// Throws before touching anything when the backup has no DataSetFileName. Running it twice is
// harmless, because each copy replaces its target whole; that is what lets
// FinishInterruptedRestore repeat it after a cut at any file.
void putFilesInPlace(const QString &backupFolder, const QString &dataFolder)
{
    const QDir data(dataFolder);
    const QStringList files = DataSetFiles(backupFolder);
    if (!files.contains(DataSetFileName))
        throw EngineError(jet::FileNotFound,
                          QStringLiteral("The backup '%1' holds no data set to restore.").arg(backupFolder),
                          QStringLiteral("The backup '%1' holds no data set to restore.").arg(backupFolder));
    for (const QString &name : files) {
        // The files were closed cleanly: nothing beside them is still to be played in.
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(data.filePath(name) + QLatin1String(suffix));
        // CopyFileDurably builds the file under its building name and renames it over the target.
        // The data folder therefore holds either the old file or the backup's, never a partial
        // copy.
        CopyFileDurably(QDir(backupFolder).filePath(name), data.filePath(name));
        TestPoint("restore.file");
    }
    // The store as the backup has it: image databases started after it go.
    if (files.contains(StoreCatalogueFileName))
        for (const QString &name : DataSetFiles(dataFolder))
            if (!files.contains(name))
                RemoveDatabaseFile(data.filePath(name));
}

} // namespace

void RestoreDataSetFiles(const QString &backupFolder)
{
    const QString dataFolder = app::ctx().dataPath;
    const QString dataSet = QDir(dataFolder).filePath(DataSetFileName);
    // The hold is taken before the marker is written and kept until return. A failure to get it
    // leaves the folder as it was.
    const auto hold = HoldFileExclusively(dataSet);
    const QString marker = QDir(dataFolder).filePath(RestoreMarkerFileName);
    // QSaveFile commits by renaming a finished temporary file, so the marker either holds the
    // whole path or does not exist. The absolute path keeps the marker usable whatever the current
    // directory is on the next open.
    QSaveFile file(marker);
    if (!file.open(QIODevice::WriteOnly) || file.write(QDir(backupFolder).absolutePath().toUtf8()) < 0
        || !file.commit())
        throw EngineError(jet::DiskIo, QStringLiteral("Could not write '%1': %2").arg(marker, file.errorString()),
                          cannotWriteTo(marker, file.errorString()));
    // The marker's folder entry must reach the disk before the first file is replaced. Otherwise a
    // power cut could keep replaced files with no marker to finish the rest.
    FlushToDisk(dataFolder);
    TestPoint("restore.marked");
    putFilesInPlace(backupFolder, dataFolder);
    // The marker is removed only after every file is in place. The second flush makes the removal
    // itself survive a crash.
    QFile::remove(marker);
    FlushToDisk(dataFolder);
}

// Does nothing when there is no marker. When the named backup has lost its data set file, it
// throws and leaves the marker in place rather than restoring part of the files.
void FinishInterruptedRestore(const QString &dataFolder)
{
    const QString marker = QDir(dataFolder).filePath(RestoreMarkerFileName);
    QFile file(marker);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(jet::CannotOpen, QStringLiteral("Could not read '%1'.").arg(marker),
                          QStringLiteral("Snapvale cannot read '%1': %2.").arg(marker, file.errorString()));
    // The marker holds the backup folder's path as UTF-8, exactly as RestoreDataSetFiles wrote it.
    const QString backupFolder = QString::fromUtf8(file.readAll());
    file.close();
    if (!QFileInfo::exists(QDir(backupFolder).filePath(DataSetFileName)))
        throw EngineError(jet::FileNotFound,
                          QStringLiteral("The backup '%1' that was being restored is gone.").arg(backupFolder),
                          QStringLiteral("A restore from the backup '%1' was cut short, and that backup is gone. "
                                         "Put it back, or remove '%2' to open the data set as it is.")
                              .arg(backupFolder, marker));
    // This takes the same path as a fresh restore; files copied before the cut are simply copied
    // again.
    putFilesInPlace(backupFolder, dataFolder);
    QFile::remove(marker);
    FlushToDisk(dataFolder);
}

} // namespace snv::data
