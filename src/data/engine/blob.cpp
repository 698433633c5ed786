/*
 * Wraps SQLite's incremental blob I/O for one stored value. The constructor opens the handle, read
 * and write check the byte range against sqlite3_blob_bytes before each call, and reopen moves the
 * handle to another row. close() reports the result of closing, while release(), used by the
 * destructor and by move assignment, ignores it. Each non-empty write raises the Database's
 * m_blobWrites so that its change stamp moves.
 */
#include "blob.h"

#include "database.h"
#include "engineerror.h"

#include <sqlite3.h>
#include <utility>

namespace snv::data {

Blob::Blob(Database &db, const QString &table, const QString &column, qint64 rowid, bool writable)
    : m_db(&db), m_context(table + QLatin1Char('.') + column), m_writable(writable)
{
    const int rc = sqlite3_blob_open(db.handle(), "main", table.toUtf8().constData(), column.toUtf8().constData(),
                                     rowid, writable ? 1 : 0, &m_blob);
    if (rc != SQLITE_OK) {
        // A failed open may still hand back a handle; it holds nothing.
        sqlite3_blob_close(std::exchange(m_blob, nullptr));
        // The error text comes from the connection, labelled with "Table.Column".
        throwSqlite(rc, db.handle(), m_context);
    }
}

Blob::~Blob()
{
    release();
}

// The moved-from Blob keeps its Database pointer but has no handle, so its destructor closes
// nothing.
Blob::Blob(Blob &&other) noexcept
    : m_db(other.m_db), m_blob(std::exchange(other.m_blob, nullptr)), m_context(std::move(other.m_context)),
      m_writable(other.m_writable)
{}

Blob &Blob::operator=(Blob &&other) noexcept
{
    if (this != &other) {
        // The current handle is closed first, without reporting, so moving into a Blob does not
        // leak its old handle.
        release();
        m_db = other.m_db;
        m_blob = std::exchange(other.m_blob, nullptr);
        m_context = std::move(other.m_context);
        m_writable = other.m_writable;
    }
    return *this;
}

void Blob::close()
{
    // m_blob is cleared before the close result is checked. A failure therefore throws once, and
    // the destructor does not close the handle again.
    if (m_blob)
        check(sqlite3_blob_close(std::exchange(m_blob, nullptr)));
}

void Blob::release() noexcept
{
    sqlite3_blob_close(std::exchange(m_blob, nullptr));
}

void Blob::check(int resultCode) const
{
    if (resultCode != SQLITE_OK)
        throwSqlite(resultCode, m_db->handle(), m_context);
}

void Blob::requireRange(qint64 offset, qint64 length) const
{
    if (!m_blob)
        throw EngineError(jet::InvalidArgument, QStringLiteral("Object invalid or no longer set."));
    // For example, a 100-byte value allows offset 90 with length 10, while offset 95 with length
    // 10 throws. Passing this check also keeps the int casts in read and write within the value's
    // size.
    if (offset < 0 || length < 0 || offset + length > size())
        throw EngineError(jet::InvalidArgument,
                          QStringLiteral("Invalid argument: bytes %1 to %2 of %3 (%4 bytes).")
                              .arg(offset)
                              .arg(offset + length)
                              .arg(m_context)
                              .arg(size()));
}

qint64 Blob::size() const
{
    // Returns 0 for a closed or moved-from Blob, so requireRange then accepts only empty ranges,
    // and those fail on the missing handle first.
    return m_blob ? sqlite3_blob_bytes(m_blob) : 0;
}

void Blob::read(qint64 offset, char *data, qint64 length) const
{
    requireRange(offset, length);
    if (length > 0)
        check(sqlite3_blob_read(m_blob, data, int(length), int(offset)));
}

void Blob::write(qint64 offset, const char *data, qint64 length)
{
    requireRange(offset, length);
    // Zero-length writes return before SQLite is called and leave the change count alone.
    if (length == 0)
        return;
    check(sqlite3_blob_write(m_blob, data, int(length), int(offset)));
    // SQLite's change counter does not see these; recordsets must.
    m_db->m_blobWrites++;
}

void Blob::reopen(qint64 rowid)
{
    if (!m_blob)
        throw EngineError(jet::InvalidArgument, QStringLiteral("Object invalid or no longer set."));
    // Unlike the constructor, a failure here leaves m_blob set; only close, release or destruction
    // clears it.
    check(sqlite3_blob_reopen(m_blob, rowid));
}

} // namespace snv::data
