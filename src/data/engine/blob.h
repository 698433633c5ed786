// One long binary value held open for streaming: reads and writes at any offset through a
// single SQLite handle, which can move to another row of the same table and column.
#pragma once

#include <QString>

struct sqlite3_blob;

namespace snv::data {

class Database;

class Blob {
public:
    // Database::openBlob makes these; a Blob must not outlive its Database.
    Blob(Database &db, const QString &table, const QString &column, qint64 rowid, bool writable);
    ~Blob();
    Blob(Blob &&other) noexcept;
    Blob &operator=(Blob &&other) noexcept;
    Blob(const Blob &) = delete;
    Blob &operator=(const Blob &) = delete;

    bool isWritable() const { return m_writable; }
    qint64 size() const;
    // Bytes [offset, offset + length) must lie inside the value; a value never changes size.
    void read(qint64 offset, char *data, qint64 length) const;
    void write(qint64 offset, const char *data, qint64 length);
    // Points the handle at the same column of another row, without preparing it again.
    void reopen(qint64 rowid);
    // Outside a transaction, closing a handle that wrote commits the writes: a failure to commit
    // is thrown here. Destroying a handle without close() cannot report it.
    void close();

private:
    void release() noexcept;
    void check(int resultCode) const;
    void requireRange(qint64 offset, qint64 length) const;

    Database *m_db;
    sqlite3_blob *m_blob = nullptr;
    QString m_context; // "Table.Column", for error texts
    bool m_writable;
};

} // namespace snv::data
