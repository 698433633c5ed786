// A backup of the open data set with its image store (catalogue, image and thumbnail databases),
// made with SQLite's online backup a slice at a time and then tested the way a restore would
// use it: each copy opened read-only and checked, its row counts compared with the source's,
// and the bytes of stored images chosen at random compared by SHA-256. What was compared is
// kept in the backup's "backup.ini", so a backup can be checked again later on its own.
#pragma once

#include "backupfolder.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace snv::app {
class TaskControl;
}

namespace snv::data {

class Database;
class OnlineCopy;

constexpr int DefaultBackupsKept = 7;
constexpr int DefaultImagesTested = 32;

// A finished backup as listed.
struct BackupEntry {
    QString folder;
    QDateTime made;
    QString kind;
    qint64 size = 0;
    bool passed = false;
    QString testResult;
};

class DataSetBackup {
public:
    // Starts a backup of the current data set; `kind` says why ("Back Up Now", "On close").
    // Throws EngineError when the backup folder cannot be made.
    explicit DataSetBackup(const QString &kind);
    ~DataSetBackup();
    DataSetBackup(const DataSetBackup &) = delete;
    DataSetBackup &operator=(const DataSetBackup &) = delete;

    // Copies for a slice of about 10 ms on the interface thread (it uses the data set's
    // connection); true once every file is copied.
    bool copyStep(app::TaskControl &task);
    // The test restore; reads only the backup and the store files through connections of its
    // own, so it may run on a worker thread.
    void test(app::TaskControl &task);
    // Writes backup.ini, gives the folder its name and removes backups beyond the newest kept
    // (never `spare`: a backup about to be restored).
    void finish(const QString &spare = {});

    // All three in a row (tests, tools).
    void run(app::TaskControl &task);

    bool passed() const { return m_problem.isEmpty(); }
    QString testResult() const;
    QString folder() const { return m_folder.finishedPath(); }
    // The longest time one copy slice held the data set, in milliseconds.
    qint64 longestStall() const { return m_longestStall; }

private:
    void startNextFile();

    BackupFolder m_folder;
    QStringList m_files; // data set first, then the store's files
    int m_file = 0;
    std::unique_ptr<Database> m_source; // store files; the data set's own connection otherwise
    std::unique_ptr<OnlineCopy> m_copy;
    BackupRecord m_record;
    QString m_problem;
    qint64 m_longestStall = 0;
};

// Checks a finished backup against what its backup.ini records; empty when it passes, else what
// is wrong. Reads only the backup.
QString CheckBackup(const QString &folder, app::TaskControl *task = nullptr);

// Finished backups, newest first (incomplete ones are never listed).
QList<BackupEntry> ListBackups();
// The newest backup whose test passed.
std::optional<BackupEntry> LastGoodBackup();
// Removes backups older than the newest `keep` that passed their test, except `spare`.
void PruneBackups(int keep, const QString &spare = {});
int BackupsKept();    // setting Backup\Keep
int ImagesTested();   // setting Backup\ImagesTested
bool BackUpOnClose(); // setting Backup\OnClose
// True when a backup on close is due: on, and none passed in the last day.
bool BackupOnCloseDue();

// The files of the data set in `folder` that a backup holds: Snapvale.cfg, Explore.cfg and the
// image and thumbnail databases.
QStringList DataSetFiles(const QString &folder);

} // namespace snv::data
