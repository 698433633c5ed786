// A prepared SQLite statement: typed binds from QVariant, every step checked, values read back
// as QVariant (Null is an invalid QVariant).
#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace snv::data {

// Bind this to reserve room for a long binary value that is then written in chunks.
struct ZeroBlob {
    qint64 size = 0;
};

class Statement {
public:
    Statement(sqlite3 *db, const QString &sql, bool persistent = false);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int position, const QVariant &value); // position counts from 1
    void bindAll(const QVariantList &values);
    bool step(); // true while a row is available
    void reset();
    int execute(const QVariantList &values = {}); // runs to completion, returns changed rows

    int columnCount() const;
    QString columnName(int column) const;
    QString columnTable(int column) const;  // originating table, empty for expressions
    QString columnOrigin(int column) const; // originating column name
    QVariant column(int column) const;
    qint64 columnInt64(int column) const;
    QString columnText(int column) const; // Null reads as empty text
    // The same, decoded into `reuse`: when no one else holds a copy of it, its buffer is
    // reused, so walking many rows does not allocate a string per field.
    const QString &columnText(int column, QString &reuse) const;
    bool columnIsNull(int column) const;

    sqlite3_stmt *handle() const { return m_stmt; }
    QString sql() const { return m_sql; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
};

QString quoteIdentifier(const QString &name);

} // namespace snv::data

Q_DECLARE_METATYPE(snv::data::ZeroBlob)
