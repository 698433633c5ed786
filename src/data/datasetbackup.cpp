/*
 * Backs up the data-set file, the store catalogue and the snvi/snvt databases into a BackupFolder
 * and checks the copies. DataSetBackup lists the files when made; copyStep copies them one at a
 * time through OnlineCopy in small steps; test counts the source rows, hashes randomly chosen
 * stored images into a BackupRecord and checks the copies against it; finish names the folder and
 * prunes. run calls these in that order. ListBackups reads each finished folder's backup.ini, and
 * the pruning and on-close decisions are built on it.
 */
#include "datasetbackup.h"

#include "app/appcontext.h"
#include "app/settings.h"
#include "app/taskcontrol.h"
#include "dataset.h"
#include "durablefile.h"
#include "engine/database.h"
#include "engine/engineerror.h"
#include "imagestore.h"
#include "onlinecopy.h"
#include "storedimagefingerprint.h"
#include "testpoint.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <future>
#include <memory>

namespace snv::data {

namespace {

constexpr qint64 Day = 24 * 60 * 60;

QString setting(const QString &key, const QString &fallback)
{
    return app::GetSetting(QStringLiteral("Snapvale"), QStringLiteral("Backup"), key, fallback).trimmed();
}

int positiveSetting(const QString &key, int fallback)
{
    bool ok = false;
    const int value = setting(key, QString::number(fallback)).toInt(&ok);
    // Text that is not a number, or a value of zero or below, gives the fallback: a Keep of "0"
    // means the default, not keep none.
    return ok && value > 0 ? value : fallback;
}

// The SHA-256 of a stored image in hex; empty when the image database does not hold it.
QByteArray imageHash(const QString &imageDatabase, qint64 imageId, app::TaskControl *task)
{
    Database db(imageDatabase, {false, true, false});
    return hashStoredImage(db, imageId, task).fingerprint.sha256.toLatin1();
}

// The SHA-256 of each image as the image databases in `folder` hold it (empty when missing).
QList<QByteArray> imageHashes(const QString &folder, const QList<BackupRecord::Image> &images, app::TaskControl *task)
{
    QList<QByteArray> hashes;
    for (const BackupRecord::Image &image : images) {
        const QString file = ImageDatabaseFileName(image.databaseId);
        try {
            hashes << imageHash(QDir(folder).filePath(file), image.imageId, task);
        } catch (const EngineError &e) {
            // The error text takes the hash's place, so the list keeps one entry per image and
            // index i still pairs with images.at(i).
            hashes << e.description().toUtf8();
        }
    }
    return hashes;
}

// Checks the copies in `folder` against `record`; empty when they match. The images are hashed
// on a second core while the files are checked.
QString checkAgainst(const QString &folder, const BackupRecord &record, app::TaskControl *task)
{
    // An early return below still waits for this thread, since a future from std::async blocks in
    // its destructor.
    auto copiedImages = std::async(std::launch::async, imageHashes, folder, record.images, task);
    const QDir dir(folder);
    QStringList files = record.rows.keys();
    // Sorted so that the first problem reported is the same on every check.
    files.sort();
    for (const QString &file : std::as_const(files)) {
        if (task)
            task->checkCancel();
        if (!QFileInfo::exists(dir.filePath(file)))
            return QStringLiteral("%1 is missing.").arg(file);
        const QString problem = CheckDatabaseCopy(dir.filePath(file), record.rows.value(file));
        if (!problem.isEmpty())
            return problem;
    }
    const QList<QByteArray> copied = copiedImages.get();
    for (qsizetype i = 0; i < record.images.size(); ++i) {
        const BackupRecord::Image &image = record.images.at(i);
        // An empty hash from a copy that lacks the image never equals a recorded one, since test
        // records only 64-character hashes.
        if (copied.at(i) != image.sha256)
            return QStringLiteral("Image %1 in %2 does not match the stored image.")
                .arg(image.imageId)
                .arg(ImageDatabaseFileName(image.databaseId));
    }
    return {};
}

qint64 folderSize(const QString &folder)
{
    qint64 size = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        size += file.size();
    return size;
}

} // namespace

QStringList DataSetFiles(const QString &folder)
{
    const QDir dir(folder);
    QStringList files;
    for (const QString &name : {DataSetFileName, StoreCatalogueFileName})
        if (QFileInfo::exists(dir.filePath(name)))
            files << name;
    files << dir.entryList({QStringLiteral("snvi????.dat")}, QDir::Files, QDir::Name)
          << dir.entryList({QStringLiteral("snvt????.dat")}, QDir::Files, QDir::Name);
    return files;
}

DataSetBackup::DataSetBackup(const QString &kind) : m_folder(kind), m_files(DataSetFiles(app::ctx().dataPath))
{
    currentDataSet(); // throws when none is open
}

DataSetBackup::~DataSetBackup() = default;

void DataSetBackup::startNextFile()
{
    const QString name = m_files.at(m_file);
    Database *source = &currentDataSet().db();
    // The data set is read through the open data set's connection; any other file gets a
    // connection of its own, kept in m_source while its copy runs.
    if (name != DataSetFileName) {
        m_source = std::make_unique<Database>(QDir(app::ctx().dataPath).filePath(name), OpenOptions{});
        source = m_source.get();
    }
    m_copy = std::make_unique<OnlineCopy>(*source, m_folder.filePath(name));
}

bool DataSetBackup::copyStep(app::TaskControl &task)
{
    if (m_file >= m_files.size())
        return true;
    if (!m_copy)
        startNextFile();
    task.progress(m_file, m_files.size());
    // One bounded step per call lets the caller report progress and cancel between calls; the
    // longest stall is kept across all files.
    const bool done = m_copy->step(10);
    m_longestStall = std::max(m_longestStall, m_copy->longestStep());
    if (!done)
        return false;
    m_copy.reset();
    m_source.reset();
    TestPoint("backup.file");
    // True once the last file is done; any later call returns true at once.
    return ++m_file >= m_files.size();
}

void DataSetBackup::test(app::TaskControl &task)
{
    // Images chosen at random from the store's catalogue, hashed as the store holds them on a
    // second core while the copies are flushed and the sources counted.
    const QString data = app::ctx().dataPath;
    QList<BackupRecord::Image> chosen;
    // Without the catalogue no images are chosen, and the record holds row counts only.
    if (m_files.contains(StoreCatalogueFileName)) {
        Database catalogue(QDir(data).filePath(StoreCatalogueFileName), {});
        auto rows = catalogue.openQuery(QStringLiteral("SELECT ImageID, ImageDatabaseID FROM ImageProperties "
                                                       "WHERE ImageID IS NOT NULL ORDER BY random() LIMIT ?1"),
                                        {ImagesTested()});
        for (; !rows->eof(); rows->moveNext()) {
            const QString databaseId = rows->text(QStringLiteral("ImageDatabaseID"));
            // Only images whose database file was copied are chosen, so the check never looks for
            // a file the backup did not take.
            if (m_files.contains(ImageDatabaseFileName(databaseId)))
                chosen << BackupRecord::Image{rows->value(0).toLongLong(), databaseId, {}};
        }
    }
    auto storedImages = std::async(std::launch::async, imageHashes, data, chosen, &task);
    // Nothing has changed the sources since they were copied: the windows take no input while a
    // backup runs. The data set is counted through its own connection (serialized), the store's
    // files through connections of their own.
    for (const QString &name : std::as_const(m_files)) {
        task.progress(m_record.rows.size(), m_files.size());
        FlushToDisk(m_folder.filePath(name));
        if (name == DataSetFileName) {
            m_record.rows.insert(name, TableRowCounts(currentDataSet().db()));
        } else {
            Database source(QDir(data).filePath(name), {});
            m_record.rows.insert(name, TableRowCounts(source));
        }
    }
    const QList<QByteArray> hashes = storedImages.get();
    for (qsizetype i = 0; i < chosen.size(); ++i)
        if (hashes.at(i).size() == 64) // an image the store itself cannot read is not the backup's fault
            m_record.images << BackupRecord::Image{chosen.at(i).imageId, chosen.at(i).databaseId, hashes.at(i)};
    // The same record goes into backup.ini at finish, so CheckBackup can repeat this check later.
    m_problem = checkAgainst(m_folder.path(), m_record, &task);
}

QString DataSetBackup::testResult() const
{
    return m_problem.isEmpty() ? QStringLiteral("Passed") : m_problem;
}

void DataSetBackup::finish(const QString &spare)
{
    // The record is written through the callback so that it is in backup.ini before the folder
    // loses its incomplete suffix.
    m_folder.finish(testResult(), passed(), [this](QSettings &ini) { WriteBackupRecord(ini, m_record); });
    TestPoint("backup.finished");
    // Pruning runs after the rename, so the new backup counts among those kept.
    PruneBackups(BackupsKept(), spare);
    RemoveIncompleteBackups();
}

void DataSetBackup::run(app::TaskControl &task)
{
    while (!copyStep(task)) {}
    test(task);
    finish();
}

QString CheckBackup(const QString &folder, app::TaskControl *task)
{
    const QString info = QDir(folder).filePath(BackupInfoFileName);
    if (!QFileInfo::exists(info))
        return QStringLiteral("The backup is incomplete: %1 is missing.").arg(BackupInfoFileName);
    QSettings ini(info, QSettings::IniFormat);
    const BackupRecord record = ReadBackupRecord(ini);
    // A record without the data set's row counts fails before any file is opened.
    if (!record.rows.contains(DataSetFileName))
        return QStringLiteral("The backup holds no data set.");
    return checkAgainst(folder, record, task);
}

QList<BackupEntry> ListBackups()
{
    QList<BackupEntry> entries;
    const QDir root(BackupsFolder());
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Incomplete folders and folders without backup.ini are skipped, so every entry is a
        // finished backup.
        if (name.endsWith(IncompleteSuffix))
            continue;
        const QString folder = root.filePath(name);
        const QString info = QDir(folder).filePath(BackupInfoFileName);
        if (!QFileInfo::exists(info))
            continue;
        QSettings ini(info, QSettings::IniFormat);
        entries << BackupEntry{folder,
                               QDateTime::fromString(ini.value(QStringLiteral("Made")).toString(), Qt::ISODate),
                               ini.value(QStringLiteral("Kind")).toString(),
                               folderSize(folder),
                               ini.value(QStringLiteral("TestPassed")).toBool(),
                               ini.value(QStringLiteral("TestResult")).toString()};
    }
    std::sort(entries.begin(), entries.end(), [](const BackupEntry &a, const BackupEntry &b) {
        // Newest first; two backups made in the same second are ordered by folder name,
        // descending.
        return a.made != b.made ? a.made > b.made : a.folder > b.folder;
    });
    return entries;
}

std::optional<BackupEntry> LastGoodBackup()
{
    // ListBackups is newest first, so the first passing entry is the latest good backup.
    for (const BackupEntry &entry : ListBackups())
        if (entry.passed)
            return entry;
    return std::nullopt;
}

void PruneBackups(int keep, const QString &spare)
{
    int good = 0;
    for (const BackupEntry &entry : ListBackups()) {
        // Walking newest first, passed backups are counted; once keep of them are seen, every
        // later entry is removed except spare. With keep 2 and F, P, P, P: F and the next two
        // stay, the last P goes.
        if (good >= keep && QDir(entry.folder) != QDir(spare))
            QDir(entry.folder).removeRecursively();
        else if (entry.passed)
            ++good;
    }
}

int BackupsKept()
{
    return positiveSetting(QStringLiteral("Keep"), DefaultBackupsKept);
}

int ImagesTested()
{
    return positiveSetting(QStringLiteral("ImagesTested"), DefaultImagesTested);
}

bool BackUpOnClose()
{
    // On unless the trimmed setting is exactly "0"; an unset key reads as "1".
    return setting(QStringLiteral("OnClose"), QStringLiteral("1")) != QLatin1String("0");
}

bool BackupOnCloseDue()
{
    if (!BackUpOnClose())
        return false;
    const std::optional<BackupEntry> last = LastGoodBackup();
    // Due with no passed backup, or when the newest passed one is 86400 seconds old or more; a
    // clock set back gives a negative age, so no backup is due.
    return !last || last->made.secsTo(QDateTime::currentDateTime()) >= Day;
}

} // namespace snv::data
