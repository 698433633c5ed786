/*
 * Owns one SQLite connection and everything cached on it: prepared statements, table definitions,
 * row counts and rowid bookkeeping, which close() drops together. Opening checks the file, can
 * hold it exclusively, and installs update, pre-update and rollback hooks; an exclusive writable
 * file switches to a write-ahead log. That log is folded back by execute() between transactions,
 * after the table recordsets park their cursors. The hooks keep rowCount's cached counts and the
 * reused-rowid clock current, and changeStamp adds blob writes and rollbacks to SQLite's change
 * total. Transaction maps onto nested savepoints.
 */
#include "database.h"

#include "engineerror.h"
#include "filehold.h"
#include "queryrecordset.h"
#include "statement.h"
#include "tablerecordset.h"

#include <QFileInfo>
// Debian's SQLite is built with the pre-update hook; the header declares it only when asked.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include <sqlite3.h>

namespace snv::data {

namespace {
// The file's own name/value table; tableNames leaves it out of its list.
const QString MetaTable = QStringLiteral("snv_meta");

// The write-ahead log is folded back into the file once it holds this many pages (1 MiB), and
// its file is then cut back to 1 MiB (journal_size_limit), so it stays small while open.
constexpr int CheckpointPages = 256;

// Index names carry their table as a prefix, e.g. table "A" and index "Name" give "A.Name", so two
// tables can each have an index of the same name. tableDef strips the prefix again.
QString indexSqlName(const QString &table, const QString &index)
{
    return table + QLatin1Char('.') + index;
}
} // namespace

QString Database::metaTable()
{
    return MetaTable;
}

Database::Database(const QString &path, const OpenOptions &options, const std::function<void(Database &)> &vet)
    : m_path(path)
{
    // Without create, a missing path throws FileNotFound here instead of surfacing as an SQLite
    // open error; a folder at the path counts as missing.
    if (!options.create && !QFileInfo(path).isFile())
        throw EngineError(jet::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    // The hold is taken only on a file that already exists, so a database being created is not
    // held.
    if (options.exclusive && QFileInfo(path).isFile())
        m_hold = HoldFileExclusively(path);
    int flags = options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (options.create)
        flags |= SQLITE_OPEN_CREATE;
    // Serialized: long reads (Build Album's search) step their own statements on a worker thread
    // while the windows go on using the connection.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    // sqlite3_open_v2 can hand back a handle even when it fails. Its message is read before the
    // handle is closed.
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw EngineError(jetNumberFor(rc, message), QStringLiteral("Cannot open '%1': %2").arg(path, message));
    }
    // From here on SQLite returns only primary result codes, e.g. SQLITE_IOERR rather than one of
    // its extended variants.
    sqlite3_extended_result_codes(m_db, 0);
    // Registered before any statement runs. noteChange acts only on tables that watchRowids has
    // seeded.
    sqlite3_update_hook(m_db, &Database::noteChange, this);
    // SQLite falls back on reading a file it may not write; a file opened to be held and written
    // says so at once instead of failing at the first write with an I/O error.
    if (options.exclusive && !options.readOnly && sqlite3_db_readonly(m_db, "main") == 1) {
        // close() also gives up the hold taken above.
        close();
        throw EngineError(jet::ReadOnly,
                          QStringLiteral("Cannot open '%1' for writing: the file is read-only.").arg(path),
                          cannotWriteReadOnly(path));
    }
    // Unlike the update hook, this one also sees rows that REPLACE or a bare DELETE take away.
    sqlite3_preupdate_hook(
        m_db,
        [](void *self, sqlite3 *, int op, const char *db, const char *table, sqlite3_int64, sqlite3_int64) {
            // Each insert or delete on a counted table of the main database moves that table's
            // cached count by one.
            static_cast<Database *>(self)->countRowChange(op, db, table);
        },
        this);
    // A rollback can undo changes the pre-update hook already counted, so all cached counts are
    // dropped and recounted on next use.
    sqlite3_rollback_hook(
        m_db, [](void *self) { static_cast<Database *>(self)->forgetRowCounts(); }, this);
    try {
        // Exclusive mode comes before the first read, so that a logged database never needs a
        // shared-memory file; the lock is held until close and a second process gets 3356.
        if (options.exclusive)
            execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        // Reading the schema tells a database from any other file.
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // vet runs after the schema read has shown the file is a database. If it throws, the
        // connection is closed like any other failure.
        if (vet)
            vet(*this);
        if (options.exclusive) {
            if (!options.readOnly)
                useWriteAheadLog();
            // The empty exclusive transaction takes the lock at once, and locking_mode EXCLUSIVE
            // keeps it after COMMIT.
            execute(QStringLiteral("BEGIN EXCLUSIVE"));
            execute(QStringLiteral("COMMIT"));
        }
    } catch (const EngineError &e) {
        close();
        // For these numbers only the message is rewritten and the number is kept. Corrupt and
        // unrecognized files get the same "Unrecognized database format" text.
        if (e.number() == jet::AlreadyOpenExclusive)
            throw EngineError(jet::AlreadyOpenExclusive,
                              QStringLiteral("The file '%1' is already opened exclusively by another user.").arg(path));
        if (e.number() == jet::UnrecognizedFormat || e.number() == jet::Corrupt)
            throw EngineError(e.number(), QStringLiteral("Unrecognized database format '%1'.").arg(path));
        throw;
    }
}

Database::~Database()
{
    close();
}

// Every commit is on disk before it is reported done (synchronous FULL: a power cut loses no
// saved card). SQLite's own checkpoints would always find the shared recordsets' cursors open
// and fail, so the log's length is watched here and folded back between transactions.
void Database::useWriteAheadLog()
{
    scalar(QStringLiteral("PRAGMA journal_mode = WAL"));
    execute(QStringLiteral("PRAGMA synchronous = FULL"));
    scalar(QStringLiteral("PRAGMA journal_size_limit = 1048576"));
    // Installing this hook replaces SQLite's automatic checkpoints. The hook only records the
    // log's length after each commit, which leaves folding the log to checkpointWhenDue.
    sqlite3_wal_hook(
        m_db,
        [](void *self, sqlite3 *, const char *, int pages) {
            static_cast<Database *>(self)->m_logPages = pages;
            return SQLITE_OK;
        },
        this);
}

void Database::checkpointWhenDue()
{
    // Runs only between transactions and once the log holds at least 256 pages. For example, after
    // a commit that leaves 300 pages, the recordsets park their cursors and a passive checkpoint
    // runs; on success the count returns to 0 until the hook reports again.
    if (m_logPages < CheckpointPages || !m_db || !sqlite3_get_autocommit(m_db))
        return;
    // A stepping cursor keeps a read transaction open, which no checkpoint can pass; the
    // recordsets restart theirs from the current record when next used.
    for (TableRecordset *rs : std::as_const(m_tableRecordsets))
        rs->parkCursor();
    // A failure leaves the log as it is, complete: the next commit tries again.
    if (sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK)
        m_logPages = 0;
}

void Database::close()
{
    if (!m_db)
        return;
    // Cached statements and the recordsets' statements are let go before the connection is closed.
    // Every per-connection cache is cleared, so nothing refers to a closed handle.
    qDeleteAll(m_cache);
    m_cache.clear();
    for (TableRecordset *rs : std::as_const(m_tableRecordsets))
        rs->releaseStatements();
    m_tableRecordsets.clear();
    m_tableDefs.clear();
    m_highestRowid.clear();
    m_reusedRowids.clear();
    m_rowCounts.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    // The file hold is given up last, after the connection is closed.
    m_hold.reset();
}

void Database::requireOpen() const
{
    if (!m_db)
        throw EngineError(jet::InvalidArgument, QStringLiteral("Object invalid or no longer set."));
}

// Statements are cached by their exact SQL text and live until close(). A caller must reset one
// before reuse, as cachedScalar does.
Statement &Database::cached(const QString &sql)
{
    requireOpen();
    auto it = m_cache.find(sql);
    if (it == m_cache.end())
        it = m_cache.insert(sql, new Statement(m_db, sql, true));
    return **it;
}

int Database::execute(const QString &sql, const QVariantList &params)
{
    requireOpen();
    Statement st(m_db, sql);
    int changed = 0;
    try {
        changed = st.execute(params);
    } catch (...) {
        forgetRowCounts(); // rows it reached before failing were put back
        throw;
    }
    // Each successful execute is a point where a checkpoint may run, including the RELEASE that
    // ends a Transaction.
    checkpointWhenDue();
    return changed;
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    requireOpen();
    Statement st(m_db, sql);
    st.bindAll(params);
    // Only the first column of the first row is read; a query with no rows gives a null QVariant.
    return st.step() ? st.column(0) : QVariant();
}

QVariant Database::cachedScalar(const QString &sql, const QVariantList &params)
{
    Statement &st = cached(sql);
    st.reset();
    st.bindAll(params);
    const QVariant value = st.step() ? st.column(0) : QVariant();
    st.reset(); // holds no read lock between calls
    return value;
}

std::unique_ptr<Recordset> Database::openTable(const QString &table)
{
    requireOpen();
    if (!hasTable(table))
        throw EngineError(jet::InputTableMissing,
                          QStringLiteral("The database engine cannot find the input table or query '%1'.").arg(table));
    return std::make_unique<TableRecordset>(*this, table);
}

std::unique_ptr<Recordset> Database::openQuery(const QString &sql, const QVariantList &params)
{
    requireOpen();
    return std::make_unique<QueryRecordset>(*this, sql, params);
}

namespace {
QString columnDeclaration(const FieldDef &f)
{
    QString column = quoteIdentifier(f.name) + QLatin1Char(' ');
    // A counter field becomes the table's rowid alias, and its declared type is not used.
    if (f.attributes > 0 && (f.attributes & AutoIncrementField))
        return column + QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    column += declaredType(f);
    // Text and memo columns compare without regard to case. Unless zero length is allowed, a CHECK
    // refuses the empty string.
    if (f.type == FieldType::Text || f.type == FieldType::Memo) {
        column += QStringLiteral(" COLLATE NOCASE");
        if (!f.allowZeroLength)
            column += QStringLiteral(" CHECK (%1 <> '')").arg(quoteIdentifier(f.name));
    }
    return column;
}
} // namespace

void Database::createTable(const TableDef &table)
{
    requireOpen();
    QStringList columns;
    for (const FieldDef &f : table.fields)
        columns << columnDeclaration(f);
    // The table and its indexes are made inside one savepoint, so an index that fails also takes
    // the table away.
    Transaction tx(*this);
    execute(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(table.name), columns.join(QStringLiteral(", "))));
    for (const IndexDef &ix : table.indexes)
        createIndex(table.name, ix);
    tx.commit();
    // The cached definition is dropped after the change, so tableDef reads the new schema.
    m_tableDefs.remove(table.name.toLower());
}

void Database::addField(const QString &table, const FieldDef &field)
{
    requireOpen();
    // SQLite adds no key column to a table that has rows.
    if (field.attributes > 0 && (field.attributes & AutoIncrementField))
        throw EngineError(
            jet::InvalidArgument,
            QStringLiteral("The counter field '%1' cannot be added to the table '%2'.").arg(field.name, table));
    execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdentifier(table), columnDeclaration(field)));
    m_tableDefs.remove(table.toLower());
}

void Database::createIndex(const QString &table, const IndexDef &index)
{
    requireOpen();
    QStringList fields;
    for (const QString &f : index.fields)
        fields << quoteIdentifier(f);
    execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                .arg(quoteIdentifier(indexSqlName(table, index.name)), quoteIdentifier(table),
                     fields.join(QStringLiteral(", "))));
    m_tableDefs.remove(table.toLower());
}

// Lists user tables only. It leaves out SQLite's own sqlite_ tables and the meta table; the
// backslash escapes the underscore, which LIKE would otherwise take as any character.
QStringList Database::tableNames() const
{
    requireOpen();
    QStringList names;
    Statement st(m_db,
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                                "ESCAPE '\\' AND name <> ?1 ORDER BY name"));
    st.bind(1, MetaTable);
    while (st.step())
        names << st.column(0).toString();
    return names;
}

bool Database::hasTable(const QString &table) const
{
    requireOpen();
    Statement st(m_db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    st.bind(1, table);
    return st.step();
}

TableDef Database::tableDef(const QString &table) const
{
    requireOpen();
    // Definitions are cached under the lower-case name, matching the NOCASE lookup below.
    auto cachedDef = m_tableDefs.constFind(table.toLower());
    if (cachedDef != m_tableDefs.constEnd())
        return *cachedDef;
    TableDef def;
    Statement name(m_db,
                   QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    name.bind(1, table);
    if (!name.step())
        throw EngineError(jet::InputTableMissing,
                          QStringLiteral("The database engine cannot find the input table or query '%1'.").arg(table));
    // The stored spelling of the name is used from here on, whatever case the caller gave.
    def.name = name.column(0).toString();
    Statement info(m_db, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1)"));
    info.bind(1, def.name);
    while (info.step()) {
        FieldDef f = fieldFromDeclaration(info.column(0).toString(), info.column(1).toString());
        // Any Long column that is part of the primary key is reported as a counter field.
        if (info.column(2).toInt() > 0 && f.type == FieldType::Long)
            f.attributes = AutoIncrementField;
        def.fields << f;
    }
    // origin 'c' keeps only indexes made by CREATE INDEX, not the automatic ones behind keys or
    // UNIQUE. The rows are ordered by index name and position, so each index's fields come in
    // order.
    Statement indexes(m_db,
                      QStringLiteral(
                          "SELECT il.name, ii.name FROM pragma_index_list(?1) AS il, pragma_index_info(il.name) AS ii "
                          "WHERE il.origin = 'c' ORDER BY il.name, ii.seqno"));
    indexes.bind(1, def.name);
    const QString prefix = def.name + QLatin1Char('.');
    while (indexes.step()) {
        QString ixName = indexes.column(0).toString();
        if (ixName.startsWith(prefix, Qt::CaseInsensitive))
            ixName = ixName.mid(prefix.size());
        // A new IndexDef starts whenever the index name changes. For example, rows (A.X, f1),
        // (A.X, f2), (A.Y, g) give X with f1 and f2, and Y with g.
        if (def.indexes.isEmpty() || def.indexes.last().name != ixName)
            def.indexes << IndexDef{ixName, {}};
        def.indexes.last().fields << indexes.column(1).toString();
    }
    m_tableDefs.insert(table.toLower(), def);
    return def;
}

Blob Database::openBlob(const QString &table, const QString &column, qint64 rowid, bool writable)
{
    requireOpen();
    return Blob(*this, table, column, rowid, writable);
}

qint64 Database::blobSize(const QString &table, const QString &column, qint64 rowid)
{
    // Opens and closes a read-only handle just to learn the length.
    return openBlob(table, column, rowid, false).size();
}

QByteArray Database::readBlob(const QString &table, const QString &column, qint64 rowid, qint64 offset, qint64 length)
{
    const Blob blob = openBlob(table, column, rowid, false);
    // The length is clamped to what lies past offset. On a 100-byte value, a read of 50 bytes at
    // offset 90 gives 10 bytes, and at offset 120 it gives an empty array.
    const qint64 n = std::max<qint64>(0, std::min(length, blob.size() - offset));
    QByteArray bytes(n, Qt::Uninitialized);
    if (n > 0)
        blob.read(offset, bytes.data(), n);
    return bytes;
}

void Database::writeBlob(const QString &table, const QString &column, qint64 rowid, qint64 offset,
                         const QByteArray &bytes)
{
    Blob blob = openBlob(table, column, rowid, true);
    blob.write(offset, bytes.constData(), bytes.size());
    // Closed explicitly, so a failure on closing throws here instead of being lost in the
    // destructor.
    blob.close();
}

qint64 Database::changeStamp() const
{
    // Returns 0 when closed. Otherwise any row change, blob write or rollback moves the stamp, so
    // a caller can compare two stamps to see whether anything happened.
    return m_db ? sqlite3_total_changes64(m_db) + m_blobWrites + m_rollbacks : 0;
}

void Database::watchRowids(const QString &table)
{
    // The highest rowid is seeded only once; later calls for the same table keep the value already
    // being watched.
    const QString key = table.toLower();
    if (!m_highestRowid.contains(key))
        m_highestRowid.insert(key,
                              scalar(QStringLiteral("SELECT MAX(rowid) FROM ") + quoteIdentifier(table)).toLongLong());
}

bool Database::rowidReusedSince(const QString &table, qint64 rowid, qint64 clock) const
{
    const auto reused = m_reusedRowids.constFind(table.toLower());
    // Clock stamps start at 1 and rise with each reuse, so a caller holding a clock from before
    // the reuse gets true. A rowid never reused reads as 0 and gives false.
    return reused != m_reusedRowids.constEnd() && reused->value(rowid, 0) > clock;
}

void Database::noteChange(void *self, int operation, const char *, const char *table, qint64 rowid)
{
    auto *db = static_cast<Database *>(self);
    // Returns at once when no table is watched, which makes the hook cheap in the usual case.
    if (operation != SQLITE_INSERT || db->m_highestRowid.isEmpty())
        return;
    const QString key = QString::fromUtf8(table).toLower();
    const auto highest = db->m_highestRowid.find(key);
    if (highest == db->m_highestRowid.end())
        return;
    // An insert above the highest rowid just raises it; one at or below it is a reused rowid and
    // gets the next clock tick. For example, with highest 10, inserting 11 makes the highest 11,
    // while inserting 7 then records 7 with a new tick.
    if (rowid > *highest)
        *highest = rowid;
    else
        db->m_reusedRowids[key].insert(rowid, ++db->m_rowidClock);
}

void Database::countRowChange(int op, const char *db, const char *table)
{
    // Updates leave counts unchanged, and attached databases are ignored because counts are kept
    // for main only.
    if (op == SQLITE_UPDATE || m_rowCounts.isEmpty() || qstrcmp(db, "main") != 0)
        return;
    auto it = m_rowCounts.find(QString::fromUtf8(table).toLower());
    if (it != m_rowCounts.end())
        *it += op == SQLITE_INSERT ? 1 : -1;
}

qint64 Database::rowCount(const QString &table)
{
    requireOpen();
    const QString key = table.toLower();
    auto it = m_rowCounts.find(key);
    if (it == m_rowCounts.end())
        it = m_rowCounts.insert(key,
                                scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quoteIdentifier(table)).toLongLong());
    return *it;
}

bool Database::fewerRowsThan(const QString &table, qint64 rows)
{
    requireOpen();
    if (const auto known = m_rowCounts.constFind(table.toLower()); known != m_rowCounts.cend())
        return *known < rows;
    // Counts at most `rows` rows, so a large table stops early. For example, with rows = 5, a
    // table of a million rows reads 5 and gives false.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 LIMIT ?1)").arg(quoteIdentifier(table));
    return cachedScalar(sql, {rows}).toLongLong() < rows;
}

QString Database::metaValue(const QString &name) const
{
    requireOpen();
    // This check is exact-case. Without the table no value has been set yet, so an empty string
    // comes back.
    Statement exists(m_db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1"));
    exists.bind(1, MetaTable);
    if (!exists.step())
        return {};
    Statement st(m_db, QStringLiteral("SELECT Value FROM snv_meta WHERE Name = ?1"));
    st.bind(1, name);
    return st.step() ? st.column(0).toString() : QString();
}

void Database::setMetaValue(const QString &name, const QString &value)
{
    // The table is made on first use, and INSERT OR REPLACE overwrites an existing name through
    // its primary key.
    execute(QStringLiteral("CREATE TABLE IF NOT EXISTS snv_meta (Name TEXT PRIMARY KEY, Value TEXT)"));
    execute(QStringLiteral("INSERT OR REPLACE INTO snv_meta (Name, Value) VALUES (?1, ?2)"), {name, value});
}

// Savepoints nest, so a Transaction may be opened inside another one.
Transaction::Transaction(Database &db) : m_db(db)
{
    // Names come from a counter that only rises on this connection, so nested savepoints never
    // share a name.
    m_name = QStringLiteral("snv_tx%1").arg(++m_db.m_savepoints);
    m_db.execute(QStringLiteral("SAVEPOINT ") + m_name);
}

Transaction::~Transaction()
{
    if (m_done || !m_db.isOpen())
        return;
    // The rollback is counted so that changeStamp moves, and the row counts are dropped because
    // the hooks counted rows that are now undone.
    ++m_db.m_rollbacks;
    m_db.forgetRowCounts();
    try {
        m_db.execute(QStringLiteral("ROLLBACK TO ") + m_name);
        // ROLLBACK TO leaves the savepoint on the stack, so RELEASE is needed to remove it.
        m_db.execute(QStringLiteral("RELEASE ") + m_name);
    } catch (...) {
        // Nothing more can be done from a destructor; the connection reports it next time.
    }
}

void Transaction::commit()
{
    // If RELEASE throws, m_done stays false and the destructor rolls the savepoint back.
    m_db.execute(QStringLiteral("RELEASE ") + m_name);
    m_done = true;
}

} // namespace snv::data
