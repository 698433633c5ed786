// A copy of an open database made with SQLite's online backup, a slice of pages at a time, so
// that the connection answers other work between slices and the windows never wait long. The
// finished copy is one self-contained file (rollback journal, no log beside it); the caller
// flushes it to disk (FlushToDisk), which may take long and need not hold the source.
#pragma once

#include <QString>
#include <memory>

struct sqlite3_backup;

namespace snv::data {

class Database;

class OnlineCopy {
public:
    // Starts copying `source` into the new file `target` (an existing one is replaced). Throws
    // EngineError, a full or read-only disk as a setup problem naming the target.
    OnlineCopy(Database &source, const QString &target);
    // A copy left unfinished is removed.
    ~OnlineCopy();
    OnlineCopy(const OnlineCopy &) = delete;
    OnlineCopy &operator=(const OnlineCopy &) = delete;

    // Copies pages for about `milliseconds`; true once the copy is complete.
    bool step(int milliseconds = 20);
    // Copies what is left in one go.
    void finish();
    qint64 pagesLeft() const;
    qint64 pageCount() const;
    // The longest single step so far, in milliseconds.
    qint64 longestStep() const { return m_longestStep; }

private:
    void complete();
    void fail(int rc);

    Database &m_source;
    QString m_target;
    std::unique_ptr<Database> m_copy;
    sqlite3_backup *m_backup = nullptr;
    int m_pagesPerStep = 64;
    qint64 m_longestStep = 0;
    bool m_done = false;
};

} // namespace snv::data
