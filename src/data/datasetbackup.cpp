#include "datasetbackup.h"

#include "app/appcontext.h"
#include "app/settings.h"
#include "app/taskcontrol.h"
#include "dataset.h"
#include "engine/blob.h"
#include "engine/database.h"
#include "engine/engineerror.h"
#include "imagestore.h"
#include "onlinecopy.h"
#include "testpoint.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace snv::data {

namespace {

constexpr qint64 HashPiece = 4 * 1024 * 1024;
constexpr qint64 Day = 24 * 60 * 60;

QString setting(const QString &key, const QString &fallback)
{
    return GetSetting(QStringLiteral("Snapvale"), QStringLiteral("Backup"), key, fallback).trimmed();
}

int positiveSetting(const QString &key, int fallback)
{
    bool ok = false;
    const int value = setting(key, QString::number(fallback)).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

// The SHA-256 of a stored image in hex; empty when the image database does not hold it.
QByteArray imageHash(const QString &imageDatabase, qint64 imageId, TaskControl *task)
{
    Database db(imageDatabase, {false, true, false});
    const QVariant rowid = db.scalar(QStringLiteral("SELECT rowid FROM Image WHERE ImageID = ?1"), {imageId});
    if (rowid.isNull())
        return {};
    const Blob blob = db.openBlob(QStringLiteral("Image"), QStringLiteral("Image"), rowid.toLongLong(), false);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece;
    for (qint64 offset = 0; offset < blob.size(); offset += HashPiece) {
        if (task)
            task->checkCancel();
        piece.resize(std::min(HashPiece, blob.size() - offset));
        blob.read(offset, piece.data(), piece.size());
        hash.addData(piece);
    }
    return hash.result().toHex();
}

// Checks the copies in `folder` against `record`; empty when they match.
QString checkAgainst(const QString &folder, const BackupRecord &record, TaskControl *task)
{
    const QDir dir(folder);
    QStringList files = record.rows.keys();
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
    for (const BackupRecord::Image &image : record.images) {
        const QString file = ImageDatabaseFileName(image.databaseId);
        QByteArray copied;
        try {
            copied = imageHash(dir.filePath(file), image.imageId, task);
        } catch (const EngineError &e) {
            return QStringLiteral("Image %1 in %2 cannot be read (%3).").arg(image.imageId).arg(file, e.description());
        }
        if (copied != image.sha256)
            return QStringLiteral("Image %1 in %2 does not match the stored image.").arg(image.imageId).arg(file);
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

DataSetBackup::DataSetBackup(const QString &kind) : m_folder(kind), m_files(DataSetFiles(ctx().dataPath))
{
    currentDataSet(); // throws when none is open
}

DataSetBackup::~DataSetBackup() = default;

void DataSetBackup::startNextFile()
{
    const QString name = m_files.at(m_file);
    Database *source = &currentDataSet().db();
    if (name != DataSetFileName) {
        m_source = std::make_unique<Database>(QDir(ctx().dataPath).filePath(name), OpenOptions{});
        source = m_source.get();
    }
    m_copy = std::make_unique<OnlineCopy>(*source, m_folder.filePath(name));
}

bool DataSetBackup::copyStep(TaskControl &task)
{
    if (m_file >= m_files.size())
        return true;
    if (!m_copy)
        startNextFile();
    task.progress(m_file, m_files.size());
    const bool done = m_copy->step(20);
    m_longestStall = std::max(m_longestStall, m_copy->longestStep());
    if (!done)
        return false;
    // Counted at the moment the copy was complete, before anything can change the source.
    Database &source = m_source ? *m_source : currentDataSet().db();
    m_record.rows.insert(m_files.at(m_file), TableRowCounts(source));
    m_copy.reset();
    m_source.reset();
    TestPoint("backup.file");
    return ++m_file >= m_files.size();
}

void DataSetBackup::test(TaskControl &task)
{
    // Images chosen at random from the store's catalogue, hashed as the store holds them.
    const QString catalogue = QDir(ctx().dataPath).filePath(StoreCatalogueFileName);
    if (m_record.rows.contains(StoreCatalogueFileName)) {
        Database db(catalogue, {false, true, false});
        auto chosen = db.openQuery(QStringLiteral("SELECT ImageID, ImageDatabaseID FROM ImageProperties "
                                                  "WHERE ImageID IS NOT NULL ORDER BY random() LIMIT ?1"),
                                   {ImagesTested()});
        for (; !chosen->eof(); chosen->moveNext()) {
            const qint64 id = chosen->value(0).toLongLong();
            const QString databaseId = chosen->text(QStringLiteral("ImageDatabaseID"));
            const QString file = ImageDatabaseFileName(databaseId);
            if (!m_record.rows.contains(file))
                continue;
            task.progress(m_record.images.size(), ImagesTested());
            const QByteArray hash = imageHash(QDir(ctx().dataPath).filePath(file), id, &task);
            if (!hash.isEmpty())
                m_record.images << BackupRecord::Image{id, databaseId, hash};
        }
    }
    m_problem = checkAgainst(m_folder.path(), m_record, &task);
}

QString DataSetBackup::testResult() const
{
    return m_problem.isEmpty() ? QStringLiteral("Passed") : m_problem;
}

void DataSetBackup::finish(const QString &spare)
{
    m_folder.finish(testResult(), passed(), [this](QSettings &ini) { WriteBackupRecord(ini, m_record); });
    TestPoint("backup.finished");
    PruneBackups(BackupsKept(), spare);
    RemoveIncompleteBackups();
}

void DataSetBackup::run(TaskControl &task)
{
    while (!copyStep(task)) {}
    test(task);
    finish();
}

QString CheckBackup(const QString &folder, TaskControl *task)
{
    const QString info = QDir(folder).filePath(BackupInfoFileName);
    if (!QFileInfo::exists(info))
        return QStringLiteral("The backup is incomplete: %1 is missing.").arg(BackupInfoFileName);
    QSettings ini(info, QSettings::IniFormat);
    const BackupRecord record = ReadBackupRecord(ini);
    if (!record.rows.contains(DataSetFileName))
        return QStringLiteral("The backup holds no data set.");
    return checkAgainst(folder, record, task);
}

QList<BackupEntry> ListBackups()
{
    QList<BackupEntry> entries;
    const QDir root(BackupsFolder());
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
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
        return a.made != b.made ? a.made > b.made : a.folder > b.folder;
    });
    return entries;
}

std::optional<BackupEntry> LastGoodBackup()
{
    for (const BackupEntry &entry : ListBackups())
        if (entry.passed)
            return entry;
    return std::nullopt;
}

void PruneBackups(int keep, const QString &spare)
{
    int good = 0;
    for (const BackupEntry &entry : ListBackups()) {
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
    return setting(QStringLiteral("OnClose"), QStringLiteral("1")) != QLatin1String("0");
}

bool BackupOnCloseDue()
{
    if (!BackUpOnClose())
        return false;
    const std::optional<BackupEntry> last = LastGoodBackup();
    return !last || last->made.secsTo(QDateTime::currentDateTime()) >= Day;
}

} // namespace snv::data
