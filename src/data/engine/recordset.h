// A recordset: a current record over a table (table mode, ordered by its current index and
// live: it sees rows that other statements add or delete) or over a query result (dynaset:
// rows fixed at open or Requery, updatable where its columns come from one table).
#pragma once

#include "blob.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace snv::data {

class Database;

enum class RecordsetKind { Table, Dynaset };
enum class SeekOp { Equal, GreaterOrEqual };
enum class EditMode { None, Editing, Adding };

using Bookmark = qint64;

class Recordset {
public:
    using Criteria = std::function<bool(const Recordset &)>;

    virtual ~Recordset();

    RecordsetKind kind() const { return m_kind; }
    Database &database() const { return m_db; }
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &name) const; // -1 when there is no such field
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    // Position
    virtual void moveFirst() = 0;
    virtual void moveLast() = 0;
    virtual void moveNext() = 0;
    virtual void movePrevious() = 0;
    bool bof() const { return m_pos == Position::Bof || m_pos == Position::Empty; }
    bool eof() const { return m_pos == Position::Eof || m_pos == Position::Empty; }
    bool hasCurrent() const { return m_pos == Position::OnRecord; }
    virtual qint64 recordCount() = 0;
    // Asked as such, these need not count every record.
    virtual bool fewerThan(qint64 records) { return recordCount() < records; }
    bool isEmpty() { return fewerThan(1); }

    // Current index (table mode); empty = natural order.
    virtual void setIndex(const QString &indexName);
    QString index() const { return m_index; }
    virtual void seek(SeekOp op, const QVariantList &keys);
    bool noMatch() const { return m_noMatch; }

    // Fields of the current record (or of the record being edited or added).
    QVariant value(const QString &field) const;
    QVariant value(int field) const;
    QString text(const QString &field) const; // Null reads as empty text
    QString text(int field) const;            // by position: for loops over many records
    void setValue(const QString &field, const QVariant &value);

    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteRecord();
    EditMode editMode() const { return m_editMode; }

    virtual Bookmark bookmark() const = 0;
    virtual void setBookmark(Bookmark mark) = 0;
    Bookmark lastModified() const { return m_lastModified; }

    bool findFirst(const Criteria &criteria);
    bool findLast(const Criteria &criteria);
    bool findNext(const Criteria &criteria);
    bool findPrevious(const Criteria &criteria);

    virtual void requery() = 0;
    virtual void close();
    bool isOpen() const { return m_open; }

    // Long binary of the current record, in chunks.
    qint64 blobSize(const QString &field);
    QByteArray getChunk(const QString &field, qint64 offset, qint64 length);
    void writeChunk(const QString &field, qint64 offset, const QByteArray &bytes);
    // The same value held open for streaming; it stays on this record when the cursor moves.
    Blob openBlob(const QString &field, bool writable);

protected:
    enum class Position { Empty, Bof, Eof, OnRecord, Deleted };

    Recordset(Database &db, RecordsetKind kind);

    virtual QVariant currentValue(int field) const = 0;
    virtual QString currentText(int field) const;
    virtual Bookmark insertRow(const QList<int> &fields, const QVariantList &values) = 0;
    virtual void updateRow(const QList<int> &fields, const QVariantList &values) = 0;
    virtual void deleteRow() = 0;
    struct BlobLocation {
        QString table;
        QString column;
        qint64 rowid = 0;
    };
    // Where the long binary value of a field of the current record is stored.
    virtual BlobLocation blobLocation(int field) = 0;

    void requireCurrent() const;
    // The current record was deleted through another statement or recordset: it stays the
    // position (a move goes on from it) but can no longer be read or written.
    [[noreturn]] void currentRecordGone();
    int requireField(const QString &field) const;
    void setFields(const QStringList &names);

    Database &m_db;
    RecordsetKind m_kind;
    QStringList m_fields;
    QHash<QString, int> m_fieldIndex; // lower-case name -> position
    QHash<QString, int> m_exactIndex; // name as defined -> position (the usual spelling)
    QString m_index;
    Position m_pos = Position::Empty;
    bool m_noMatch = false;
    bool m_open = true;
    Bookmark m_lastModified = 0;

private:
    bool findFrom(const Criteria &criteria, bool forward, bool fromEnd);

    EditMode m_editMode = EditMode::None;
    QHash<int, QVariant> m_pending;
};

} // namespace snv::data
