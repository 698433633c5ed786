// Backups of the data set: folders named by the date and time they were made, under the folder
// of the setting "Backup\Folder" (the user's data folder's "Backups" by default). A folder is
// made as "<name>.incomplete" and gets its name only once every file in it is complete, on disk
// and described by its "backup.ini": a folder without that suffix is always a whole backup.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QSettings;

namespace snv::data {

class Database;
class FileHold;

// The folder backups go to, with a trailing separator.
QString BackupsFolder();

// What a backup holds, as its source held it when copied.
struct BackupRecord {
    QHash<QString, QHash<QString, qint64>> rows; // file -> table -> rows
    struct Image {
        qint64 imageId = 0;
        QString databaseId;
        QByteArray sha256; // hex
    };
    QList<Image> images;
};

// What a backup holds, kept in its backup.ini and read back.
void WriteBackupRecord(QSettings &ini, const BackupRecord &record);
BackupRecord ReadBackupRecord(QSettings &ini);

class BackupFolder {
public:
    // Makes "<stamp>.incomplete" in BackupsFolder(). `kind` says why the backup was made.
    // Throws EngineError with a setup problem when the folder cannot be made.
    explicit BackupFolder(const QString &kind);
    // A folder never finished is removed.
    ~BackupFolder();
    BackupFolder(const BackupFolder &) = delete;
    BackupFolder &operator=(const BackupFolder &) = delete;

    QString filePath(const QString &fileName) const;
    QString path() const { return m_building; }
    // Records the test result (and what `record` adds), flushes and gives the folder its name.
    void finish(const QString &testResult, bool passed, const std::function<void(QSettings &)> &record = {});
    // The folder's name once finished.
    QString finishedPath() const { return m_finished; }

private:
    QString m_kind;
    QDateTime m_made;
    std::shared_ptr<FileHold> m_hold; // held while the folder is made: no other copy takes it away
    QString m_building;
    QString m_finished;
    bool m_done = false;
};

// Removes the "*.incomplete" folders that no running copy of Snapvale is still making (left by
// a backup cut short: a kill, a full disk).
void RemoveIncompleteBackups();

// Rows in every table of `db` (the engine's own table left out).
QHash<QString, qint64> TableRowCounts(Database &db);
// Opens the copy read-only, runs integrity_check and compares the row count of every table with
// `expected`. Empty when the copy is sound; otherwise what is wrong, in words for the user.
QString CheckDatabaseCopy(const QString &copy, const QHash<QString, qint64> &expected);

inline const QString BackupInfoFileName = QStringLiteral("backup.ini");
inline const QString IncompleteSuffix = QStringLiteral(".incomplete");
inline const QString BackupLockFileName = QStringLiteral("making.lock");

} // namespace snv::data
