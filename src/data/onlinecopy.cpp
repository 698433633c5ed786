#include "onlinecopy.h"

#include "durablefile.h"
#include "engine/database.h"
#include "engine/engineerror.h"

#include <QElapsedTimer>
#include <QFile>
#include <sqlite3.h>

namespace snv::data {

OnlineCopy::OnlineCopy(Database &source, const QString &target) : m_source(source), m_target(target)
{
    RemoveDatabaseFile(target);
    try {
        m_copy = std::make_unique<Database>(target, OpenOptions{false, false, true});
    } catch (EngineError &e) {
        QFile::remove(target);
        if (e.setupProblem().isEmpty())
            throw EngineError(e.number(), e.description(), cannotWriteTo(target, e.description()));
        throw;
    }
    // The copy is a new file that counts for nothing until it is complete and flushed by the
    // caller: a sync or a journal at every step would only hold the source longer.
    m_copy->execute(QStringLiteral("PRAGMA synchronous = OFF"));
    m_copy->scalar(QStringLiteral("PRAGMA journal_mode = OFF"));
    m_backup = sqlite3_backup_init(m_copy->handle(), "main", source.handle(), "main");
    if (!m_backup) {
        const int rc = sqlite3_errcode(m_copy->handle());
        fail(rc);
    }
}

OnlineCopy::~OnlineCopy()
{
    if (m_backup)
        sqlite3_backup_finish(m_backup);
    m_copy.reset();
    if (!m_done)
        RemoveDatabaseFile(m_target);
}

void OnlineCopy::fail(int rc)
{
    if (m_backup)
        sqlite3_backup_finish(m_backup);
    m_backup = nullptr;
    sqlite3 *db = m_copy->handle();
    try {
        throwSqlite(rc, db, m_target);
    } catch (...) {
        m_copy.reset();
        RemoveDatabaseFile(m_target);
        throw;
    }
}

bool OnlineCopy::step(int milliseconds)
{
    if (m_done)
        return true;
    QElapsedTimer timer;
    timer.start();
    const int rc = sqlite3_backup_step(m_backup, m_pagesPerStep);
    const qint64 took = timer.elapsed();
    m_longestStep = std::max(m_longestStep, took);
    // The next slice is sized from this one, so that each stays near the time asked for.
    if (took * 3 < milliseconds && m_pagesPerStep < (1 << 20))
        m_pagesPerStep *= 2;
    else if (took > milliseconds && m_pagesPerStep > 1)
        m_pagesPerStep /= 2;
    if (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return false;
    if (rc != SQLITE_DONE)
        fail(rc);
    complete();
    return true;
}

void OnlineCopy::finish()
{
    while (!step(1000)) {}
}

qint64 OnlineCopy::pagesLeft() const
{
    return m_backup ? sqlite3_backup_remaining(m_backup) : 0;
}

qint64 OnlineCopy::pageCount() const
{
    return m_backup ? sqlite3_backup_pagecount(m_backup) : 0;
}

void OnlineCopy::complete()
{
    const int rc = sqlite3_backup_finish(m_backup);
    m_backup = nullptr;
    if (rc != SQLITE_OK)
        fail(rc);
    try {
        // The pages came from a file with a write-ahead log; the copy stands alone.
        m_copy->scalar(QStringLiteral("PRAGMA journal_mode = DELETE"));
        m_copy->close();
        m_copy.reset();
    } catch (...) {
        m_copy.reset();
        RemoveDatabaseFile(m_target);
        throw;
    }
    m_done = true;
}

} // namespace snv::data
