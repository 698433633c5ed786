// An open database file: statements, recordsets, table creation, long binary access and
// transactions. One SQLite connection; opened through a Workspace.
#pragma once

#include "blob.h"
#include "recordset.h"
#include "tabledef.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

struct sqlite3;

namespace snv::data {

class FileHold;
class Statement;
class TableRecordset;

struct OpenOptions {
    bool exclusive = false;
    bool readOnly = false;
    bool create = false; // create the file when it does not exist (schema builder, tools)
};

class Database {
public:
    // Opens `path` without any credential check; Workspace::openDatabase is the normal way in.
    // `vet` looks at the file before anything in it is changed (an exclusive open switches it to
    // a write-ahead log) and throws to refuse it.
    Database(const QString &path, const OpenOptions &options, const std::function<void(Database &)> &vet = {});
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString fileName() const { return m_path; }
    bool isOpen() const { return m_db != nullptr; }
    void close();

    // Runs one statement with bound values; returns the number of rows it changed.
    int execute(const QString &sql, const QVariantList &params = {});
    // First column of the first row, or Null.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // The same through a statement prepared once, for questions asked many times over.
    QVariant cachedScalar(const QString &sql, const QVariantList &params = {});

    std::unique_ptr<Recordset> openTable(const QString &table);
    std::unique_ptr<Recordset> openQuery(const QString &sql, const QVariantList &params = {});

    void createTable(const TableDef &table);
    // A field added to an existing table (Null in its rows), and an index made over one.
    void addField(const QString &table, const FieldDef &field);
    void createIndex(const QString &table, const IndexDef &index);
    bool hasTable(const QString &table) const;
    QStringList tableNames() const;
    TableDef tableDef(const QString &table) const;

    // One long binary value held open for streaming reads or writes (see Blob).
    Blob openBlob(const QString &table, const QString &column, qint64 rowid, bool writable);
    // Long binary values in chunks, each call on its own handle.
    qint64 blobSize(const QString &table, const QString &column, qint64 rowid);
    QByteArray readBlob(const QString &table, const QString &column, qint64 rowid, qint64 offset, qint64 length);
    void writeBlob(const QString &table, const QString &column, qint64 rowid, qint64 offset, const QByteArray &bytes);

    // Counts every change made through this connection; recordsets compare it to know that
    // their cursor may have missed a change.
    qint64 changeStamp() const;
    // Recordsets remember rows by rowid, and SQLite gives the rowid of a deleted last row to the
    // next row added. For each watched table the rowids taken again are noted with the time on
    // rowidClock(): a recordset that last saw its row before then knows the row there is another.
    void watchRowids(const QString &table);
    qint64 rowidClock() const { return m_rowidClock; }
    bool rowidReusedSince(const QString &table, qint64 rowid, qint64 clock) const;
    // Rows in `table`, counted once and then kept in step with every row this connection inserts
    // or deletes; a rollback or a failed statement has it counted again on the next call.
    qint64 rowCount(const QString &table);
    // Reads no more than `rows` rows when the table has not been counted yet.
    bool fewerRowsThan(const QString &table, qint64 rows);
    sqlite3 *handle() const { return m_db; }
    Statement &cached(const QString &sql); // prepared once, kept for the connection's life

    // Engine-private metadata (password hash and the like), kept out of tableNames().
    QString metaValue(const QString &name) const;
    void setMetaValue(const QString &name, const QString &value);

    static QString metaTable();

    // Folds a long write-ahead log back into the file when no transaction is open; called after
    // every write.
    void checkpointWhenDue();

private:
    friend class Blob;           // counts its writes in m_blobWrites
    friend class Transaction;    // counts its rollbacks in m_rollbacks, its savepoints in m_savepoints
    friend class TableRecordset; // listed in m_tableRecordsets while it holds statements
    void requireOpen() const;
    static void noteChange(void *self, int operation, const char *database, const char *table, qint64 rowid);
    void useWriteAheadLog();
    void forgetRowCounts() { m_rowCounts.clear(); }
    void countRowChange(int op, const char *db, const char *table);

    sqlite3 *m_db = nullptr;
    QString m_path;
    std::shared_ptr<FileHold> m_hold; // exclusive opens: no other process opens the file meanwhile
    QHash<QString, Statement *> m_cache;
    // Recordsets that keep prepared statements: close() has them let go first, or SQLite would
    // keep the file (and its lock) open until they are destroyed.
    QSet<TableRecordset *> m_tableRecordsets;
    mutable QHash<QString, TableDef> m_tableDefs;         // by lower-case name
    qint64 m_blobWrites = 0;                              // blob writes are not counted by SQLite's change counter
    qint64 m_rollbacks = 0;                               // nor are the rows a rollback puts back or takes away
    int m_savepoints = 0;                                 // names each Transaction's savepoint apart
    QHash<QString, qint64> m_highestRowid;                // watched tables (lower-case): highest rowid seen
    QHash<QString, QHash<qint64, qint64>> m_reusedRowids; // table -> rowid taken again -> rowidClock then
    qint64 m_rowidClock = 0;
    int m_logPages = 0;                 // pages in the write-ahead log after the last commit
    QHash<QString, qint64> m_rowCounts; // by lower-case table name, for tables counted so far
};

// A scope in which statements apply whole or not at all. Nests (savepoints). Rolls back when
// left without commit(); a failed commit throws.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    void commit();

private:
    Database &m_db;
    QString m_name;
    bool m_done = false;
};

} // namespace snv::data
