/*
 * Builds one backup in a folder whose name carries an incomplete suffix. A lock file inside it is
 * held exclusively while the backup is written. finish records an INI info file, flushes it,
 * releases and deletes the lock, then renames the folder to its final name. The destructor removes
 * the folder unless finish completed. At start-up, RemoveIncompleteBackups clears leftover
 * incomplete folders whose lock nobody holds. ReadBackupRecord and WriteBackupRecord store row
 * counts and image hashes in the info file. CheckDatabaseCopy reopens a copied database and
 * compares its integrity and row counts with TableRowCounts taken from the source.
 */
#include "backupfolder.h"

#include "app/appcontext.h"
#include "app/filehelpers.h"
#include "app/settings.h"
#include "durablefile.h"
#include "engine/database.h"
#include "engine/engineerror.h"
#include "engine/filehold.h"
#include "engine/statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace snv::data {

// A trimmed empty setting falls back to "Backups" under the user data folder. The result always
// ends in a separator, so callers can append a name directly.
QString BackupsFolder()
{
    const QString chosen =
        app::GetSetting(QStringLiteral("Snapvale"), QStringLiteral("Backup"), QStringLiteral("Folder")).trimmed();
    return app::WithTrailingSeparator(chosen.isEmpty() ? app::UserDataFolder() + QStringLiteral("Backups") : chosen);
}

// A failure at any step throws, and the folder is cleaned up again, either here or by the
// destructor.
BackupFolder::BackupFolder(const QString &kind) : m_kind(kind), m_made(QDateTime::currentDateTime())
{
    const QString root = BackupsFolder();
    if (!QDir().mkpath(root) || !QFileInfo(root).isWritable())
        throw EngineError(jet::ReadOnly, QStringLiteral("Cannot write to the backup folder '%1'.").arg(root),
                          cannotWriteTo(root, QStringLiteral("the folder cannot be written to")));
    // Two backups within one second get numbered names.
    const QString stamp = m_made.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString name = stamp;
    // Both the finished and the incomplete name are checked, so a backup still being built also
    // blocks its name. A second backup in the same second gets "<stamp> (2)", a third "<stamp>
    // (3)".
    for (int n = 2; QFileInfo::exists(root + name) || QFileInfo::exists(root + name + IncompleteSuffix); ++n)
        name = QStringLiteral("%1 (%2)").arg(stamp).arg(n);
    m_finished = root + name;
    m_building = m_finished + IncompleteSuffix;
    // mkdir fails on an existing folder, so a name taken between the check and this call is
    // reported rather than shared.
    if (!QDir().mkdir(m_building))
        throw EngineError(jet::ReadOnly, QStringLiteral("Cannot make the backup folder '%1'.").arg(m_building),
                          cannotWriteTo(root, QStringLiteral("the folder cannot be written to")));
    // If the lock cannot be created, the half-made folder is removed here, because the throw means
    // no destructor will run for this object.
    QFile lock(filePath(BackupLockFileName));
    if (!lock.open(QIODevice::WriteOnly)) {
        QDir(m_building).removeRecursively();
        throw EngineError(jet::ReadOnly, QStringLiteral("Cannot write to '%1'.").arg(lock.fileName()),
                          cannotWriteTo(m_building, lock.errorString()));
    }
    lock.close();
    // The file is closed before the exclusive hold is taken. The hold lasts until finish resets
    // it, which is what makes RemoveIncompleteBackups leave this folder alone.
    m_hold = HoldFileExclusively(lock.fileName());
}

// Any exception before finish completes, including one thrown from finish itself, leaves m_done
// false, so the partial backup is deleted.
BackupFolder::~BackupFolder()
{
    if (!m_done)
        QDir(m_building).removeRecursively();
}

QString BackupFolder::filePath(const QString &fileName) const
{
    return QDir(m_building).filePath(fileName);
}

// The order matters. The info file is written and flushed, the hold is dropped, and only then is
// the lock file deleted. The folder is flushed before the rename, so a folder under its final name
// always holds a complete info file.
void BackupFolder::finish(const QString &testResult, bool passed, const std::function<void(QSettings &)> &record)
{
    const QString info = filePath(BackupInfoFileName);
    {
        // The settings object lives in this inner scope, so it is destroyed before FlushToDisk
        // reads the file back.
        QSettings ini(info, QSettings::IniFormat);
        ini.setValue(QStringLiteral("Made"), m_made.toString(Qt::ISODate));
        ini.setValue(QStringLiteral("Kind"), m_kind);
        ini.setValue(QStringLiteral("Tested"), QDateTime::currentDateTime().toString(Qt::ISODate));
        ini.setValue(QStringLiteral("TestPassed"), passed);
        ini.setValue(QStringLiteral("TestResult"), testResult);
        // The callback can add further values, such as a BackupRecord, before the sync writes
        // everything at once.
        if (record)
            record(ini);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw EngineError(jet::DiskIo, QStringLiteral("Could not write '%1'.").arg(info),
                              cannotWriteTo(info, QStringLiteral("the disk may be full")));
    }
    FlushToDisk(info);
    m_hold.reset();
    QFile::remove(filePath(BackupLockFileName));
    FlushToDisk(m_building);
    ReplaceFile(m_building, m_finished);
    m_done = true;
}

// Row keys read as "file/table". A key with no text before its first slash is skipped. An image
// key is used only when it splits into exactly two parts.
BackupRecord ReadBackupRecord(QSettings &ini)
{
    BackupRecord record;
    ini.beginGroup(QStringLiteral("Rows"));
    for (const QString &key : ini.allKeys()) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        if (slash > 0)
            record.rows[key.left(slash)].insert(key.mid(slash + 1), ini.value(key).toLongLong());
    }
    ini.endGroup();
    ini.beginGroup(QStringLiteral("Images"));
    for (const QString &key : ini.allKeys()) {
        const QStringList parts = key.split(QLatin1Char('/'));
        if (parts.size() == 2)
            record.images << BackupRecord::Image{parts.at(1).toLongLong(), parts.at(0), ini.value(key).toByteArray()};
    }
    ini.endGroup();
    return record;
}

void WriteBackupRecord(QSettings &ini, const BackupRecord &record)
{
    for (auto file = record.rows.constBegin(); file != record.rows.constEnd(); ++file)
        for (auto table = file->constBegin(); table != file->constEnd(); ++table)
            ini.setValue(QStringLiteral("Rows/%1/%2").arg(file.key(), table.key()), table.value());
    for (const BackupRecord::Image &image : record.images)
        ini.setValue(QStringLiteral("Images/%1/%2").arg(image.databaseId).arg(image.imageId), image.sha256);
}

// Hidden entries are included in the listing. A folder whose lock cannot be held, or any other
// EngineError, leaves that folder in place.
void RemoveIncompleteBackups()
{
    const QDir root(BackupsFolder());
    for (const QString &name : root.entryList({QLatin1Char('*') + IncompleteSuffix}, QDir::Dirs | QDir::Hidden)) {
        const QString folder = root.filePath(name);
        try {
            const QString lock = QDir(folder).filePath(BackupLockFileName);
            std::shared_ptr<FileHold> hold;
            if (QFileInfo::exists(lock))
                hold = HoldFileExclusively(lock);
            QDir(folder).removeRecursively();
        } catch (const EngineError &) {
            // Another copy of Snapvale is making it.
        }
    }
}

// Table names are quoted, so names with spaces or reserved words still count.
QHash<QString, qint64> TableRowCounts(Database &db)
{
    QHash<QString, qint64> counts;
    for (const QString &table : db.tableNames())
        counts.insert(table, db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quoteIdentifier(table)).toLongLong());
    return counts;
}

// An empty result means the copy passed. Only tables listed in `expected` are compared, so extra
// tables in the copy are ignored. With 12 rows expected and 10 found, the result reads "<name>
// holds 10 rows in <table> instead of 12."
QString CheckDatabaseCopy(const QString &copy, const QHash<QString, qint64> &expected)
{
    const QString name = QFileInfo(copy).fileName();
    try {
        Database db(copy, OpenOptions{false, true, false});
        const QString integrity = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (integrity != QLatin1String("ok"))
            return QStringLiteral("%1 is damaged (%2).").arg(name, integrity);
        const QHash<QString, qint64> counts = TableRowCounts(db);
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            if (!counts.contains(it.key()))
                return QStringLiteral("%1 lacks the table %2.").arg(name, it.key());
            if (counts.value(it.key()) != it.value())
                return QStringLiteral("%1 holds %2 rows in %3 instead of %4.")
                    .arg(name)
                    .arg(counts.value(it.key()))
                    .arg(it.key())
                    .arg(it.value());
        }
    } catch (const EngineError &e) {
        return QStringLiteral("%1 cannot be read (%2).").arg(name, e.description());
    }
    return {};
}

} // namespace snv::data
