/*
 * Implements the live table-mode recordset on SQLite. Movement steps a cached prepared statement
 * ordered by the current index's fields and then rowid. The current record is known by its rowid
 * and its key values. Only fields that have been read are selected, and asking for a new one adds
 * it to the select list and drops the cursor. A cursor is reused only while the database's change
 * stamp equals the one noted when it was opened. Otherwise reads re-fetch the row by rowid, and
 * moves reopen a query starting just past the current key.
 */
#include "tablerecordset.h"

#include "database.h"
#include "engineerror.h"

namespace snv::data {

TableRecordset::TableRecordset(Database &db, const QString &table)
    : Recordset(db, RecordsetKind::Table), m_table(table), m_quotedTable(quoteIdentifier(table))
{
    const TableDef def = db.tableDef(table);
    QStringList names;
    for (const FieldDef &f : def.fields)
        names << f.name;
    setFields(names);
    // -1 marks a field not selected yet; selected fields get columns from 1 because column 0 is
    // always rowid.
    m_columnOf = QVector<int>(names.size(), -1);
    m_db.watchRowids(m_table);
    // Starting from Bof, start leaves a non-empty table on its first record and an empty one at
    // Eof, which becomes Empty.
    m_pos = Position::Bof;
    start(true, false, false);
    if (m_pos == Position::Eof)
        m_pos = Position::Empty;
    m_db.m_tableRecordsets.insert(this);
    // Registered with the database only after the first read succeeded, so a throwing constructor
    // leaves no entry behind.
    m_attached = true;
}

TableRecordset::~TableRecordset()
{
    if (m_attached)
        m_db.m_tableRecordsets.remove(this);
}

void TableRecordset::releaseStatements()
{
    m_statements.clear();
    // m_cur points at a statement in m_statements, so it is cleared with them; m_attached false
    // keeps the destructor from unregistering again.
    m_cur = nullptr;
    m_cursor = Cursor::None;
    m_attached = false;
}

void TableRecordset::parkCursor()
{
    // A statement left for another (locate after start) may still be stepping too.
    for (const auto &st : std::as_const(m_statements))
        st->reset();
    m_cursor = Cursor::None;
}

Statement &TableRecordset::statement(const QString &sql)
{
    if (!m_db.isOpen())
        throw EngineError(jet::InvalidArgument, QStringLiteral("Object invalid or no longer set."));
    auto it = m_statements.find(sql);
    // Statements are cached by their exact SQL text, which changes with the selected fields,
    // index, direction and which key values are NULL, so each variant is prepared once.
    if (it == m_statements.end())
        it = m_statements.insert(sql, std::make_shared<Statement>(m_db.handle(), sql, true));
    return **it;
}

QString TableRecordset::selectFrom() const
{
    QString sql = QStringLiteral("SELECT rowid");
    for (int f : m_selected)
        sql += QStringLiteral(", ") + quoteIdentifier(m_fields.at(f));
    return sql + QStringLiteral(" FROM ") + m_quotedTable;
}

int TableRecordset::columnOf(int field) const
{
    if (m_columnOf.at(field) < 0) {
        m_selected << field;
        // If the first field read is field 3, m_selected becomes {3} and field 3 reads from column
        // 1.
        m_columnOf[field] = int(m_selected.size());
        m_cursor = Cursor::None; // the next read re-reads the current row with the new field
    }
    return m_columnOf.at(field);
}

QString TableRecordset::orderBy(bool forward) const
{
    const QString dir = forward ? QString() : QStringLiteral(" DESC");
    QStringList terms;
    for (const QString &k : m_keyNames)
        terms << quoteIdentifier(k) + dir;
    // rowid as the last term makes the order total even when key values repeat or no index is set;
    // backward reverses every term.
    terms << QStringLiteral("rowid") + dir;
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// Rows after (or from) `key` in index order, NULL-safe: NULL sorts before every value. The
// first key field also gets a plain range bound so that SQLite starts the index scan there.
QString TableRecordset::keyCondition(bool forward, bool inclusive, const QVariantList &key) const
{
    const int n = int(m_keyNames.size());
    QString expr = QStringLiteral("rowid %1 ?%2")
                       .arg(QLatin1String(forward ? (inclusive ? ">=" : ">") : (inclusive ? "<=" : "<")))
                       .arg(n + 1);
    // Built inside out from the rowid tie-break: with index (A), forward, exclusive and a non-NULL
    // key this gives "A >= ?1 AND (A > ?1 OR (A IS ?1 AND rowid > ?2))"; keys bind to ?1..?n and
    // the rowid to ?n+1, as start binds them.
    for (int i = n - 1; i >= 0; --i) {
        const QString k = quoteIdentifier(m_keyNames.at(i));
        const QString p = QStringLiteral("?%1").arg(i + 1);
        const bool null = key.at(i).isNull();
        QString beyond;
        // Forward from a NULL key every non-NULL value is beyond it; backward, no value is below
        // NULL, so that branch is false, and from a non-NULL key the NULLs count as below.
        if (forward)
            beyond = null ? k + QStringLiteral(" IS NOT ") + p : k + QStringLiteral(" > ") + p;
        else
            beyond = null ? QStringLiteral("(0 AND ") + p + QStringLiteral(" IS NULL)")
                          : QStringLiteral("(") + k + QStringLiteral(" < ") + p + QStringLiteral(" OR ") + k
                    + QStringLiteral(" IS NULL)");
        expr = QStringLiteral("(%1 OR (%2 IS %3 AND %4))").arg(beyond, k, p, expr);
    }
    if (n > 0) {
        const QString k0 = quoteIdentifier(m_keyNames.first());
        if (forward && !key.first().isNull())
            expr = k0 + QStringLiteral(" >= ?1 AND ") + expr;
        else if (!forward && key.first().isNull())
            expr = k0 + QStringLiteral(" IS NULL AND ") + expr;
    }
    return QStringLiteral(" WHERE ") + expr;
}

bool TableRecordset::cursorLive() const
{
    return m_cursor != Cursor::None && m_stamp == m_db.changeStamp();
}

void TableRecordset::loadKey() const
{
    // Keeps the rowid, the rowid clock at this read and the key values, which relocate and start
    // use to find the record again.
    m_rowid = m_cur->columnInt64(0);
    m_seenAt = m_db.rowidClock();
    m_key.clear();
    for (int f : m_keyFields)
        m_key << m_cur->column(m_columnOf.at(f));
}

// Opens a stepping statement (from the start or from the current key) and steps once.
void TableRecordset::start(bool forward, bool fromKey, bool inclusive)
{
    QString sql = selectFrom();
    if (fromKey)
        sql += keyCondition(forward, inclusive, m_key);
    sql += orderBy(forward);
    Statement &st = statement(sql);
    // A cached statement may still be part-way through an earlier scan.
    st.reset();
    if (fromKey) {
        st.bindAll(m_key);
        st.bind(int(m_key.size()) + 1, m_rowid);
    }
    m_cur = &st;
    m_cursor = forward ? Cursor::Forward : Cursor::Backward;
    m_stamp = m_db.changeStamp();
    if (st.step()) {
        loadKey();
        m_pos = Position::OnRecord;
    } else {
        m_cursor = Cursor::None;
        // No row in this direction: the position becomes that end and the cursor is dropped.
        m_pos = forward ? Position::Eof : Position::Bof;
    }
}

bool TableRecordset::locate(qint64 rowid) const
{
    // locate serves const read paths, so it reaches the statement cache through a const_cast; on
    // success the Single cursor sits on the row so later reads use it.
    auto *self = const_cast<TableRecordset *>(this);
    Statement &st = self->statement(selectFrom() + QStringLiteral(" WHERE rowid = ?1"));
    st.reset();
    st.bind(1, rowid);
    m_stamp = m_db.changeStamp();
    if (!st.step()) {
        m_cursor = Cursor::None;
        return false;
    }
    m_cur = &st;
    m_cursor = Cursor::Single;
    loadKey();
    return true;
}

bool TableRecordset::relocate() const
{
    // Fails when rowidReusedSince reports the rowid for the time it was last read, or when no row
    // has that rowid any more.
    return !m_db.rowidReusedSince(m_table, m_rowid, m_seenAt) && locate(m_rowid);
}

void TableRecordset::ensureLive() const
{
    if (cursorLive())
        return;
    if (!relocate())
        const_cast<TableRecordset *>(this)->currentRecordGone();
}

void TableRecordset::step(bool forward)
{
    if (m_pos == Position::Empty || (forward && m_pos == Position::Eof) || (!forward && m_pos == Position::Bof))
        throw EngineError(jet::NoCurrentRecord, QStringLiteral("No current record."));
    cancelUpdate();
    if ((forward && m_pos == Position::Bof) || (!forward && m_pos == Position::Eof)) {
        start(forward, false, false);
        return;
    }
    const Cursor wanted = forward ? Cursor::Forward : Cursor::Backward;
    // Fast path: the open scan in the same direction is still valid, so one step gives the next
    // row.
    if (m_pos == Position::OnRecord && m_cursor == wanted && cursorLive()) {
        if (m_cur->step()) {
            loadKey();
        } else {
            m_cursor = Cursor::None;
            m_pos = forward ? Position::Eof : Position::Bof;
        }
        return;
    }
    // Restart from where the current record is now (its key may have been changed meanwhile).
    if (m_pos == Position::OnRecord && !cursorLive())
        relocate();
    // Exclusive, so the current record itself is skipped.
    start(forward, true, false);
}

void TableRecordset::moveFirst()
{
    cancelUpdate();
    start(true, false, false);
    // With no rows the position becomes Empty before throwing, matching a recordset opened on an
    // empty table.
    if (m_pos != Position::OnRecord) {
        m_pos = Position::Empty;
        throw EngineError(jet::NoCurrentRecord, QStringLiteral("No current record."));
    }
}

void TableRecordset::moveLast()
{
    cancelUpdate();
    start(false, false, false);
    if (m_pos != Position::OnRecord) {
        m_pos = Position::Empty;
        throw EngineError(jet::NoCurrentRecord, QStringLiteral("No current record."));
    }
}

void TableRecordset::moveNext()
{
    step(true);
}
void TableRecordset::movePrevious()
{
    step(false);
}

qint64 TableRecordset::recordCount()
{
    // Counts the table at call time, so rows added or deleted elsewhere are included.
    return m_db.rowCount(m_table);
}

void TableRecordset::setIndex(const QString &indexName)
{
    QStringList names;
    QString stored;
    if (!indexName.isEmpty()) {
        const TableDef def = m_db.tableDef(m_table);
        // Matched without regard to case, and the index's own spelling is kept in m_index.
        for (const IndexDef &ix : def.indexes)
            if (ix.name.compare(indexName, Qt::CaseInsensitive) == 0) {
                names = ix.fields;
                stored = ix.name;
            }
        if (stored.isEmpty())
            throw EngineError(jet::ItemNotFound, QStringLiteral("'%1' isn't an index in this table.").arg(indexName));
    }
    m_index = stored;
    m_keyNames = names;
    m_keyFields.clear();
    for (const QString &n : names)
        columnOf(m_keyFields.emplace_back(fieldIndex(n)));
    // The current record stays current, now placed in the new order.
    if (m_pos == Position::OnRecord && !relocate())
        m_pos = Position::Deleted;
    else
        m_cursor = Cursor::None;
}

void TableRecordset::seek(SeekOp op, const QVariantList &keys)
{
    if (m_keyNames.isEmpty())
        throw EngineError(jet::NoCurrentIndex, QStringLiteral("Operation invalid without a current index."));
    if (keys.isEmpty() || keys.size() > m_keyNames.size())
        throw EngineError(jet::InvalidArgument, QStringLiteral("Invalid number of key values for the index."));
    cancelUpdate();
    // Equal: every given field equal. GreaterOrEqual: the given fields, compared in order, are
    // at or beyond the keys (NULL sorts first).
    const int m = int(keys.size());
    auto param = [](int i) { return QStringLiteral("?%1").arg(i + 1); };
    QString where;
    // IS instead of = lets NULL keys match NULL values; fewer keys than index fields match on that
    // leading part only.
    if (op == SeekOp::Equal) {
        QStringList terms;
        for (int i = 0; i < m; ++i)
            terms << quoteIdentifier(m_keyNames.at(i)) + QStringLiteral(" IS ") + param(i);
        where = terms.join(QStringLiteral(" AND "));
    } else {
        // With index (A,B) and keys (5,"x") this builds "(A > ?1 OR (A IS ?1 AND B >= ?2))"; a
        // NULL last key gives an always-true term, since every value sorts at or after NULL.
        const QString last = quoteIdentifier(m_keyNames.at(m - 1));
        where = keys.last().isNull() ? QStringLiteral("(%1 IS NULL)").arg(param(m - 1))
                                     : QStringLiteral("%1 >= %2").arg(last, param(m - 1));
        for (int i = m - 2; i >= 0; --i) {
            const QString k = quoteIdentifier(m_keyNames.at(i));
            const QString gt =
                keys.at(i).isNull() ? k + QStringLiteral(" IS NOT ") + param(i) : k + QStringLiteral(" > ") + param(i);
            where = QStringLiteral("(%1 OR (%2 IS %3 AND %4))").arg(gt, k, param(i), where);
        }
    }
    // Ordered like a forward move, so LIMIT 1 gives the first qualifying record in index order.
    Statement &probe = statement(QStringLiteral("SELECT rowid FROM ") + m_quotedTable + QStringLiteral(" WHERE ")
                                 + where + orderBy(true) + QStringLiteral(" LIMIT 1"));
    probe.reset();
    probe.bindAll(keys);
    m_noMatch = !probe.step();
    // On no match the position and cursor are left as they were.
    if (m_noMatch)
        return;
    const qint64 rowid = probe.columnInt64(0);
    // Reset first so the probe does not stay part-way through its scan; locate then reads the full
    // row.
    probe.reset();
    locate(rowid);
    m_pos = Position::OnRecord;
}

Bookmark TableRecordset::bookmark() const
{
    requireCurrent();
    // The rowid serves as the bookmark, so it stays valid across index changes and edits of key
    // fields.
    return m_rowid;
}

void TableRecordset::setBookmark(Bookmark mark)
{
    cancelUpdate();
    if (!locate(mark))
        throw EngineError(jet::InvalidArgument, QStringLiteral("Not a valid bookmark."));
    m_pos = Position::OnRecord;
}

void TableRecordset::requery()
{
    cancelUpdate();
    start(true, false, false);
    if (m_pos == Position::Eof)
        m_pos = Position::Empty;
}

QVariant TableRecordset::currentValue(int field) const
{
    // columnOf runs before ensureLive: a newly selected field drops the cursor, so ensureLive
    // re-reads the row with a statement that includes it.
    const int column = columnOf(field);
    ensureLive();
    return m_cur->column(column);
}

QString TableRecordset::currentText(int field) const
{
    const int column = columnOf(field);
    ensureLive();
    // One reuse buffer per column lets columnText avoid a new string for each read.
    if (m_texts.size() <= column)
        m_texts.resize(column + 1);
    return m_cur->columnText(column, m_texts[column]);
}

Bookmark TableRecordset::insertRow(const QList<int> &fields, const QVariantList &values)
{
    QStringList names, marks;
    for (int f : fields) {
        names << quoteIdentifier(m_fields.at(f));
        marks << QStringLiteral("?");
    }
    // With no fields set the row takes every column default.
    const QString sql = names.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_quotedTable)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(m_quotedTable, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    statement(sql).execute(values);
    // The position does not move to the new row; a recordset that was Empty becomes Eof.
    if (m_pos == Position::Empty)
        m_pos = Position::Eof; // no current record yet, but no longer empty
    // The connection's last inserted rowid is this row's rowid, which becomes the bookmark
    // returned to update.
    return m_db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

void TableRecordset::updateRow(const QList<int> &fields, const QVariantList &values)
{
    QStringList sets;
    for (int f : fields)
        sets << quoteIdentifier(m_fields.at(f)) + QStringLiteral(" = ?");
    QVariantList params = values;
    params << m_rowid;
    // Checked before writing, so a record deleted elsewhere raises RecordDeleted instead of
    // updating whatever row now has the rowid.
    ensureLive();
    statement(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(m_quotedTable, sets.join(QStringLiteral(", "))))
        .execute(params);
    // Re-reading refreshes m_key, so the next move continues from the record's new key.
    locate(m_rowid); // the record stays current, at its new place in the order
}

void TableRecordset::deleteRow()
{
    ensureLive();
    statement(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_quotedTable)).execute({m_rowid});
}

Recordset::BlobLocation TableRecordset::blobLocation(int field)
{
    ensureLive();
    // The field name is the stored column name, so the blob is opened directly on the table row by
    // rowid.
    return {m_table, m_fields.at(field), m_rowid};
}

} // namespace snv::data
