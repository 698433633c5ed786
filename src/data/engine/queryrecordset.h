// Dynaset over a query: its rows are read at open and at requery. Edits, additions and
// deletions go to the one table that the edited columns come from; the row is found by the
// rowid read with it where the query allows, otherwise by the values it was read with.
#pragma once

#include "recordset.h"

#include <QList>
#include <QVector>

namespace snv::data {

class QueryRecordset final : public Recordset {
public:
    QueryRecordset(Database &db, const QString &sql, const QVariantList &params);

    void moveFirst() override;
    void moveLast() override;
    void moveNext() override;
    void movePrevious() override;
    qint64 recordCount() override;
    Bookmark bookmark() const override;
    void setBookmark(Bookmark mark) override;
    void requery() override;

protected:
    QVariant currentValue(int field) const override;
    Bookmark insertRow(const QList<int> &fields, const QVariantList &values) override;
    void updateRow(const QList<int> &fields, const QVariantList &values) override;
    void deleteRow() override;
    BlobLocation blobLocation(int field) override;

private:
    struct Origin {
        QString table;
        QString column;
    };

    QString baseTableOf(const QList<int> &fields) const;
    // The query with the rowid of each source table in front of its own columns, or empty
    // when it cannot carry them (DISTINCT, compound, aliased or repeated tables).
    QString keyedSql(const QStringList &tables) const;
    // "rowid = (SELECT rowid ... matching the row as read)" for the current row in `table`.
    // Fails with 3167 when another row took the rowid of the row since it was read.
    QString rowMatch(const QString &table, QVariantList &params);
    void moveTo(int row, int direction);
    // Long results of a query over one table (joins only choosing its rows) are read as they
    // are visited: the query gives the rowids alone, and each row is read when first reached,
    // so a result of a million rows opens quickly and holds little memory.
    QString keysOnlySql(const QString &table) const;
    void readKeysOnly(const QString &keysOnly, const QString &table);
    // Reads a row not read yet; false when it was deleted (or its rowid taken again) since.
    bool loadRow(int row);
    [[noreturn]] void rowGone();

    QString m_sql;
    QVariantList m_params;
    QList<Origin> m_origins;
    QVector<QVariantList> m_rows;
    QStringList m_keyTables;      // source tables whose rowids are read, lower-case
    QVector<QVariantList> m_keys; // per row: the rowid in each of m_keyTables (Null: none)
    QVector<bool> m_deleted;
    QVector<qint64> m_readAt; // per row: rowidClock when it was read or added
    QString m_rowSql;         // reads one row by rowid when rows are read as visited; else empty
    int m_row = -1;
};

} // namespace snv::data
