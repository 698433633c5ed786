/*
 * Implements a dynaset over any SELECT. requery runs the statement and keeps the result rows in
 * memory, along with the table and column each result column comes from. Where the SQL can be
 * rewritten, it also keeps each source table's rowid for every row. Moves walk that list and skip
 * rows marked deleted, which are never removed, so a row index serves as a bookmark. Edits become
 * INSERT, UPDATE or DELETE statements on the single base table of the edited columns, which find
 * their row by rowid or else by its values. Large single-table results keep only rowids and read
 * each row when it is visited. The database's rowid clock reveals rowids that now name another
 * row.
 */
#include "queryrecordset.h"

#include "database.h"
#include "engineerror.h"
#include "statement.h"

#include <QRegularExpression>
#include <algorithm>
#include <memory>

namespace snv::data {

namespace {
// Results longer than this are read as they are visited (see keysOnlySql).
constexpr int ReadAsVisitedFrom = 5000;

[[noreturn]] void noCurrentRecord()
{
    throw EngineError(jet::NoCurrentRecord, QStringLiteral("No current record."));
}
} // namespace

// The result is read at construction, so the recordset is already on its first row, or Empty, when
// it exists.
QueryRecordset::QueryRecordset(Database &db, const QString &sql, const QVariantList &params)
    : Recordset(db, RecordsetKind::Dynaset), m_sql(sql), m_params(params)
{
    requery();
}

// Inserts one rowid column per source table right after SELECT: "SELECT name FROM people" becomes
// "SELECT <people>.rowid, name FROM people". Returns empty when no column has a source table, when
// the query has DISTINCT or ALL after SELECT (DISTINCT would then compare rowids too), or when it
// orders or groups by column position.
QString QueryRecordset::keyedSql(const QStringList &tables) const
{
    static const QRegularExpression head(QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b|ALL\\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Columns named by position would shift with the rowids in front of them.
    static const QRegularExpression byPosition(QStringLiteral("\\b(ORDER|GROUP)\\s+BY\\s+\\d"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(m_sql);
    if (tables.isEmpty() || !m.hasMatch() || byPosition.match(m_sql).hasMatch())
        return {};
    QString keys;
    for (const QString &t : tables)
        keys += quoteIdentifier(t) + QStringLiteral(".rowid, ");
    return QString(m_sql).insert(m.capturedEnd(), keys);
}

void QueryRecordset::requery()
{
    // Any pending edit is dropped before the result is replaced.
    cancelUpdate();
    // The unmodified statement is prepared first, to learn the column names and each column's
    // source; expression columns have an empty table.
    std::unique_ptr<Statement> st = std::make_unique<Statement>(m_db.handle(), m_sql);
    QStringList names;
    QStringList tables;
    m_origins.clear();
    for (int i = 0; i < st->columnCount(); ++i) {
        names << st->columnName(i);
        m_origins << Origin{st->columnTable(i), st->columnOrigin(i)};
        // Tables are collected once each, case-insensitively, in first-seen order; that order is
        // the order of the key columns in every row.
        if (!m_origins.last().table.isEmpty() && !tables.contains(m_origins.last().table, Qt::CaseInsensitive))
            tables << m_origins.last().table;
    }
    // Reading each source row's rowid lets an edit reach that very row even when another
    // row holds the same values in the columns shown.
    int skip = 0;
    m_keyTables.clear();
    const QString keyed = keyedSql(tables);
    if (!keyed.isEmpty()) {
        try {
            auto withKeys = std::make_unique<Statement>(m_db.handle(), keyed);
            // The rewrite is used only if it added exactly one column per table; otherwise the
            // plain statement is kept and rows are matched by value.
            if (withKeys->columnCount() == names.size() + tables.size()) {
                st = std::move(withKeys);
                skip = int(tables.size());
                for (const QString &t : tables) {
                    m_keyTables << t.toLower();
                    // From here on, the database notes when a rowid in these tables is handed to a
                    // new row.
                    m_db.watchRowids(t);
                }
            }
        } catch (const EngineError &) {
            // The query names its tables otherwise: rows are found by their values.
        }
    }
    setFields(names);
    m_rows.clear();
    m_keys.clear();
    m_rowSql.clear();
    // Keys-only reading needs one keyed table and every column taken from it, which rules out
    // expression columns, since their empty table matches nothing.
    const bool oneTable = m_keyTables.size() == 1
        && std::all_of(m_origins.cbegin(), m_origins.cend(),
                       [&](const Origin &o) { return o.table.compare(tables.first(), Qt::CaseInsensitive) == 0; });
    const QString keysOnly = oneTable ? keysOnlySql(tables.first()) : QString();
    st->bindAll(m_params);
    while (st->step()) {
        // After 5000 fully read rows, the whole result is read again as rowids only; readKeysOnly
        // throws away the rows already read.
        if (!keysOnly.isEmpty() && m_rows.size() == ReadAsVisitedFrom) {
            readKeysOnly(keysOnly, tables.first());
            break;
        }
        QVariantList keys;
        for (int i = 0; i < skip; ++i)
            keys << st->column(i);
        QVariantList row;
        row.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            row << st->column(skip + i);
        m_rows << row;
        m_keys << keys;
    }
    // Every row starts live and stamped with the current rowid clock, against which later reuse of
    // its rowid is checked.
    m_deleted = QVector<bool>(m_rows.size(), false);
    m_readAt = QVector<qint64>(m_rows.size(), m_db.rowidClock());
    m_row = 0;
    m_pos = Position::Bof;
    // Lands on the first row that is still live; with no such row, the position becomes Empty
    // rather than Eof.
    moveTo(0, 1);
    if (m_pos != Position::OnRecord)
        m_pos = Position::Empty;
}

// For example, "SELECT name, age FROM people WHERE age > ?1" becomes "SELECT <people>.rowid FROM
// people WHERE age > ?1", keeping the query's filter, order and parameters. A column list holding
// anything other than word characters, dots, stars, commas and spaces returns empty, and the
// result is then read in full.
QString QueryRecordset::keysOnlySql(const QString &table) const
{
    // The columns are named plainly (no expression, subquery or text that could hold " FROM ").
    static const QRegularExpression plain(QStringLiteral("^\\s*SELECT\\s+([\\w.*,\\s]+?)\\s+FROM\\s"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = plain.match(m_sql);
    if (!m.hasMatch())
        return {};
    return QStringLiteral("SELECT ") + quoteIdentifier(table) + QStringLiteral(".rowid ") + m_sql.mid(m.capturedEnd(1));
}

void QueryRecordset::readKeysOnly(const QString &keysOnly, const QString &table)
{
    // Each rowid gets an empty placeholder row; an empty row means one that has not been loaded
    // yet.
    m_rows.clear();
    m_keys.clear();
    Statement keys(m_db.handle(), keysOnly);
    keys.bindAll(m_params);
    while (keys.step()) {
        m_keys << QVariantList{keys.column(0)};
        m_rows << QVariantList();
    }
    QStringList columns;
    for (const Origin &o : std::as_const(m_origins))
        columns << quoteIdentifier(o.column);
    // Reads a row's source columns in result order, so a loaded row has the same shape as a fully
    // read one.
    m_rowSql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
                   .arg(columns.join(QStringLiteral(", ")), quoteIdentifier(table));
}

bool QueryRecordset::loadRow(int row)
{
    // Fully read results, and rows already loaded or inserted here, need no read; loaded values
    // are kept and are not read again.
    if (m_rowSql.isEmpty() || !m_rows.at(row).isEmpty())
        return true;
    const QVariant rowid = m_keys.at(row).at(0);
    // A rowid given to a newer row since this one was read would load the wrong row, so the row
    // counts as gone, as does one that no longer exists.
    if (m_db.rowidReusedSince(m_keyTables.first(), rowid.toLongLong(), m_readAt.at(row)))
        return false;
    Statement &read = m_db.cached(m_rowSql);
    read.reset();
    read.bind(1, rowid);
    if (!read.step())
        return false;
    QVariantList values;
    values.reserve(m_origins.size());
    for (int i = 0; i < m_origins.size(); ++i)
        values << read.column(i);
    read.reset(); // holds no read lock between visits
    m_rows[row] = values;
    return true;
}

// Goes to `row` or, if it was deleted, the nearest live row in `direction`.
void QueryRecordset::moveTo(int row, int direction)
{
    // Rows that are deleted or fail to load are marked deleted for good while moving. With rows 1
    // and 2 gone, moveTo(1, 1) stops at 3, and moveTo(1, -1) stops at 0.
    while (row >= 0 && row < m_rows.size() && (m_deleted.at(row) || !loadRow(row))) {
        m_deleted[row] = true;
        row += direction;
    }
    m_row = row;
    if (row < 0)
        m_pos = Position::Bof;
    else if (row >= m_rows.size())
        m_pos = Position::Eof;
    else
        m_pos = Position::OnRecord;
}

void QueryRecordset::moveFirst()
{
    // When no row is live, this throws and leaves the position at Eof.
    cancelUpdate();
    moveTo(0, 1);
    if (m_pos != Position::OnRecord)
        noCurrentRecord();
}

void QueryRecordset::moveLast()
{
    cancelUpdate();
    moveTo(int(m_rows.size()) - 1, -1);
    if (m_pos != Position::OnRecord)
        noCurrentRecord();
}

void QueryRecordset::moveNext()
{
    // Stepping past the last row gives Eof without an error; only a move starting from Eof or
    // Empty throws.
    if (m_pos == Position::Eof || m_pos == Position::Empty)
        noCurrentRecord();
    cancelUpdate();
    // From Bof the walk starts at row 0.
    moveTo(m_pos == Position::Bof ? 0 : m_row + 1, 1);
}

void QueryRecordset::movePrevious()
{
    if (m_pos == Position::Bof || m_pos == Position::Empty)
        noCurrentRecord();
    cancelUpdate();
    moveTo(m_pos == Position::Eof ? int(m_rows.size()) - 1 : m_row - 1, -1);
}

qint64 QueryRecordset::recordCount()
{
    // Counts rows not yet marked deleted, so in keys-only mode a row that has gone but not been
    // visited is still counted.
    return std::count(m_deleted.cbegin(), m_deleted.cend(), false);
}

Bookmark QueryRecordset::bookmark() const
{
    requireCurrent();
    return m_row;
}

// A row whose rowid has since been reused, or which no longer exists, is refused like an
// out-of-range bookmark.
void QueryRecordset::setBookmark(Bookmark mark)
{
    if (mark < 0 || mark >= m_rows.size() || m_deleted.at(int(mark)) || !loadRow(int(mark)))
        throw EngineError(jet::InvalidArgument, QStringLiteral("Not a valid bookmark."));
    cancelUpdate();
    m_row = int(mark);
    m_pos = Position::OnRecord;
}

QVariant QueryRecordset::currentValue(int field) const
{
    // Reads the in-memory copy, so values set by updateRow show here without a new read.
    return m_rows.at(m_row).at(field);
}

QString QueryRecordset::baseTableOf(const QList<int> &fields) const
{
    // Every edited field must come from the same named table; an expression column, a second table
    // or an empty field list makes the edit fail as not updatable.
    QString table;
    for (int f : fields) {
        const QString t = m_origins.at(f).table;
        if (t.isEmpty() || (!table.isEmpty() && t.compare(table, Qt::CaseInsensitive) != 0))
            throw EngineError(jet::NotUpdatable, QStringLiteral("Cannot update. Database or object is read-only."));
        table = t;
    }
    if (table.isEmpty())
        throw EngineError(jet::NotUpdatable, QStringLiteral("Cannot update. Database or object is read-only."));
    return table;
}

QString QueryRecordset::rowMatch(const QString &table, QVariantList &params)
{
    // Returns a WHERE term for the current row and appends its parameters to `params`.
    const int key = int(m_keyTables.indexOf(table.toLower()));
    if (key >= 0 && !m_keys.at(m_row).at(key).isNull()) {
        if (m_db.rowidReusedSince(table, m_keys.at(m_row).at(key).toLongLong(), m_readAt.at(m_row)))
            rowGone();
        params << m_keys.at(m_row).at(key);
        return QStringLiteral("rowid = ?");
    }
    // IS lets Null columns match. For name "Ann" and a Null age, the term is "name IS ? AND age IS
    // ?" with parameters Ann and Null; LIMIT 1 picks one of several identical rows.
    QStringList terms;
    const QVariantList &row = m_rows.at(m_row);
    for (int i = 0; i < m_origins.size(); ++i) {
        if (m_origins.at(i).table.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        terms << quoteIdentifier(m_origins.at(i).column) + QStringLiteral(" IS ?");
        params << row.at(i);
    }
    return QStringLiteral("rowid = (SELECT rowid FROM %1 WHERE %2 LIMIT 1)")
        .arg(quoteIdentifier(table), terms.join(QStringLiteral(" AND ")));
}

Bookmark QueryRecordset::insertRow(const QList<int> &fields, const QVariantList &values)
{
    const QString table = baseTableOf(fields);
    QStringList names, marks;
    for (int f : fields) {
        names << quoteIdentifier(m_origins.at(f).column);
        marks << QStringLiteral("?");
    }
    m_db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(quoteIdentifier(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                 values);
    // The new row is appended at the end whatever the query's order or filter, and fields not
    // given are Null in memory.
    QVariantList row;
    for (int i = 0; i < m_fields.size(); ++i)
        row << (fields.contains(i) ? values.at(fields.indexOf(i)) : QVariant());
    m_rows << row;
    QVariantList keys;
    for (const QString &t : m_keyTables)
        keys << (t.compare(table, Qt::CaseInsensitive) == 0 ? m_db.scalar(QStringLiteral("SELECT last_insert_rowid()"))
                                                            : QVariant());
    m_keys << keys;
    m_deleted << false;
    m_readAt << m_db.rowidClock();
    // An empty recordset becomes Eof so that moves work again; the returned bookmark is the new
    // row's index.
    if (m_pos == Position::Empty)
        m_pos = Position::Eof;
    return m_rows.size() - 1;
}

void QueryRecordset::updateRow(const QList<int> &fields, const QVariantList &values)
{
    const QString table = baseTableOf(fields);
    QStringList sets;
    for (int f : fields)
        sets << quoteIdentifier(m_origins.at(f).column) + QStringLiteral(" = ?");
    // The SET values come first and the match parameters after them, which is the order of the
    // question marks in the statement.
    QVariantList params = values;
    const QString match = rowMatch(table, params);
    // Zero changed rows means the row was deleted elsewhere.
    if (m_db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                         .arg(quoteIdentifier(table), sets.join(QStringLiteral(", ")), match),
                     params)
        == 0)
        rowGone();
    for (int i = 0; i < fields.size(); ++i) {
        // Every column of this row read from the same table field shows the new value.
        const Origin changed = m_origins.at(fields.at(i));
        // Only the in-memory copy changes, taking the given values rather than reading the row
        // back.
        for (int c = 0; c < m_origins.size(); ++c)
            if (m_origins.at(c).table.compare(changed.table, Qt::CaseInsensitive) == 0
                && m_origins.at(c).column.compare(changed.column, Qt::CaseInsensitive) == 0)
                m_rows[m_row][c] = values.at(i);
    }
}

void QueryRecordset::deleteRow()
{
    QList<int> all;
    for (int i = 0; i < m_origins.size(); ++i)
        if (!m_origins.at(i).table.isEmpty())
            all << i;
    if (all.isEmpty())
        throw EngineError(jet::NotUpdatable, QStringLiteral("Cannot update. Database or object is read-only."));
    // A joined row is deleted from the table of its first column.
    const QString table = m_origins.at(all.first()).table;
    QVariantList params;
    const QString match = rowMatch(table, params);
    if (m_db.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteIdentifier(table), match), params) == 0)
        rowGone();
    // The position stays on the deleted index; the next move walks past it.
    m_deleted[m_row] = true;
}

// The row shown was deleted elsewhere: it leaves the result as if deleted here.
void QueryRecordset::rowGone()
{
    // Marked deleted before Recordset::currentRecordGone is called, so later moves skip it.
    m_deleted[m_row] = true;
    currentRecordGone();
}

Recordset::BlobLocation QueryRecordset::blobLocation(int field)
{
    // The rowid is looked up through rowMatch even when a key is held, so a row that has
    // disappeared is reported through rowGone. A row matched by value is also pinned to one
    // concrete rowid.
    const QString table = baseTableOf({field});
    QVariantList params;
    const QString match = rowMatch(table, params);
    const QVariant rowid =
        m_db.scalar(QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(quoteIdentifier(table), match), params);
    if (rowid.isNull())
        rowGone();
    return {table, m_origins.at(field).column, rowid.toLongLong()};
}

} // namespace snv::data
