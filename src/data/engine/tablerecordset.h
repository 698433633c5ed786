// Table-mode recordset. The current record is the current row of a live, forward- or
// backward-stepping statement ordered by the current index, so walking costs one sqlite3_step
// a move. Any change made through the connection makes that statement stale; the next move then
// restarts it from the remembered key (index values + rowid) of the current record.
#pragma once

#include "database.h"
#include "recordset.h"
#include "statement.h"

#include <QHash>
#include <memory>

namespace snv::data {

class TableRecordset final : public Recordset {
public:
    TableRecordset(Database &db, const QString &table);
    ~TableRecordset() override;

    // Finalizes every statement; called by the database as it closes.
    void releaseStatements();
    // Ends the stepping statement's read, as a write would have made it stale anyway; the next
    // move or read restarts from the current record.
    void parkCursor();

    void moveFirst() override;
    void moveLast() override;
    void moveNext() override;
    void movePrevious() override;
    qint64 recordCount() override;
    bool fewerThan(qint64 records) override { return m_db.fewerRowsThan(m_table, records); }
    void setIndex(const QString &indexName) override;
    void seek(SeekOp op, const QVariantList &keys) override;
    Bookmark bookmark() const override;
    void setBookmark(Bookmark mark) override;
    void requery() override;

protected:
    QVariant currentValue(int field) const override;
    QString currentText(int field) const override;
    Bookmark insertRow(const QList<int> &fields, const QVariantList &values) override;
    void updateRow(const QList<int> &fields, const QVariantList &values) override;
    void deleteRow() override;
    BlobLocation blobLocation(int field) override;

private:
    enum class Cursor { None, Forward, Backward, Single };

    Statement &statement(const QString &sql);
    QString orderBy(bool forward) const;
    QString selectFrom() const;
    int columnOf(int field) const; // statement column of a field, selecting it first if needed
    QString keyCondition(bool forward, bool inclusive, const QVariantList &key) const;
    void start(bool forward, bool fromKey, bool inclusive);
    bool locate(qint64 rowid) const; // makes rowid the current record; false when it is gone
    bool relocate() const;           // re-reads the current record; false when it was deleted or replaced
    void ensureLive() const;
    void loadKey() const;
    void step(bool forward);
    bool cursorLive() const;

    QString m_table;
    QString m_quotedTable;
    QList<int> m_keyFields; // positions of the current index's fields
    QStringList m_keyNames;
    // The cursor selects only the fields read so far (plus the index fields): walking a table
    // while reading a few fields then costs little more than a bare loop over those fields.
    mutable QList<int> m_selected;
    mutable QVector<int> m_columnOf;  // field -> statement column, -1 when not selected
    mutable QVector<QString> m_texts; // last text read per statement column, buffers reused

    mutable QHash<QString, std::shared_ptr<Statement>> m_statements;
    mutable Statement *m_cur = nullptr;
    mutable Cursor m_cursor = Cursor::None;
    mutable qint64 m_stamp = -1;
    mutable qint64 m_rowid = 0;
    mutable qint64 m_seenAt = 0; // rowidClock when the current record was last read
    mutable QVariantList m_key;
    bool m_attached = false; // listed by the database
};

} // namespace snv::data
