/*
 * The engine-independent half of a recordset: field-name lookup, the edit buffer and the Find
 * methods, with row movement, reading and writing left to the virtual hooks a subclass supplies.
 * An edit starts with addNew or edit. setValue then buffers values by field position in m_pending.
 * update passes them, sorted by position, to insertRow or updateRow, then clears the buffer
 * through cancelUpdate. While an edit is open, reads see buffered values first. m_pos decides
 * which error requireCurrent raises, and blob access turns a field into its stored table, column
 * and rowid through blobLocation.
 */
#include "recordset.h"

#include "database.h"
#include "engineerror.h"

namespace snv::data {

namespace {
[[noreturn]] void noCurrentRecord()
{
    throw EngineError(jet::NoCurrentRecord, QStringLiteral("No current record."));
}

[[noreturn]] void recordDeleted()
{
    throw EngineError(jet::RecordDeleted, QStringLiteral("Record is deleted."));
}
} // namespace

Recordset::Recordset(Database &db, RecordsetKind kind) : m_db(db), m_kind(kind) {}

Recordset::~Recordset() = default;

void Recordset::setFields(const QStringList &names)
{
    m_fields = names;
    m_fieldIndex.clear();
    m_exactIndex.clear();
    // Walking backwards lets each earlier position overwrite a later one: for names {"A","a"} the
    // lower-case map ends with "a" -> 0, while the exact map keeps "A" -> 0 and "a" -> 1.
    for (int i = int(names.size()) - 1; i >= 0; --i) { // the first of equal names wins
        m_fieldIndex.insert(names.at(i).toLower(), i);
        m_exactIndex.insert(names.at(i), i);
    }
}

int Recordset::fieldIndex(const QString &name) const
{
    const auto exact = m_exactIndex.constFind(name);
    // The exact spelling is tried first, so with {"A","a"} fieldIndex("a") is 1; "A" is 0, and "A
    // " is not found and returns -1.
    return exact != m_exactIndex.constEnd() ? *exact : m_fieldIndex.value(name.toLower(), -1);
}

void Recordset::requireCurrent() const
{
    // Deleted is tested first so that a removed current record reports RecordDeleted instead of
    // NoCurrentRecord.
    if (m_pos == Position::Deleted)
        recordDeleted();
    if (m_pos != Position::OnRecord)
        noCurrentRecord();
}

void Recordset::currentRecordGone()
{
    // Setting Deleted before throwing makes every later requireCurrent report RecordDeleted until
    // a move changes the position.
    m_pos = Position::Deleted;
    recordDeleted();
}

void Recordset::setIndex(const QString &)
{
    throw EngineError(jet::InvalidArgument, QStringLiteral("Operation is not supported for this type of object."));
}

void Recordset::seek(SeekOp, const QVariantList &)
{
    throw EngineError(jet::InvalidArgument, QStringLiteral("Operation is not supported for this type of object."));
}

int Recordset::requireField(const QString &field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw EngineError(jet::ItemNotFound, QStringLiteral("Item not found in this collection: ") + field);
    return i;
}

QVariant Recordset::value(const QString &field) const
{
    return value(requireField(field));
}

QVariant Recordset::value(int field) const
{
    // Pending values are consulted before requireCurrent, so fields can be read during addNew even
    // with no current record; in Adding an unset field reads as Null, in Editing it falls through
    // to the stored value.
    if (m_editMode != EditMode::None) {
        auto it = m_pending.constFind(field);
        if (it != m_pending.constEnd())
            return *it;
        if (m_editMode == EditMode::Adding)
            return {};
    }
    requireCurrent();
    return currentValue(field);
}

QString Recordset::text(const QString &field) const
{
    return text(requireField(field));
}

QString Recordset::text(int field) const
{
    // Going through value() lets a pending edit show; outside an edit the subclass's currentText
    // is used, which may reuse buffers.
    if (m_editMode != EditMode::None) {
        const QVariant v = value(field);
        return v.isNull() ? QString() : v.toString();
    }
    requireCurrent();
    return currentText(field);
}

QString Recordset::currentText(int field) const
{
    const QVariant v = currentValue(field);
    return v.isNull() ? QString() : v.toString();
}

void Recordset::setValue(const QString &field, const QVariant &value)
{
    if (m_editMode == EditMode::None)
        throw EngineError(jet::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    m_pending.insert(requireField(field), value);
}

void Recordset::addNew()
{
    m_pending.clear();
    m_editMode = EditMode::Adding;
}

void Recordset::edit()
{
    requireCurrent();
    m_pending.clear();
    m_editMode = EditMode::Editing;
}

void Recordset::update()
{
    if (m_editMode == EditMode::None)
        throw EngineError(jet::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    // m_pending is a hash with no set key order; sorting hands insertRow and updateRow fields in
    // ascending position with values in matching order, e.g. pending {5: x, 2: y} becomes fields
    // [2,5], values [y,x].
    QList<int> fields = m_pending.keys();
    std::sort(fields.begin(), fields.end());
    QVariantList values;
    for (int f : fields)
        values << m_pending.value(f);
    const EditMode mode = m_editMode;
    // An add inserts even when no field was set; an Edit with nothing set writes nothing but still
    // records the current bookmark.
    if (mode == EditMode::Adding) {
        m_lastModified = insertRow(fields, values);
    } else if (!fields.isEmpty()) {
        updateRow(fields, values);
        m_lastModified = bookmark();
    } else {
        m_lastModified = bookmark();
    }
    // Reached only when the write returned, so a throwing insertRow or updateRow leaves the edit
    // mode and pending values in place for a retry or cancelUpdate.
    cancelUpdate();
    m_db.checkpointWhenDue();
}

void Recordset::cancelUpdate()
{
    m_pending.clear();
    m_editMode = EditMode::None;
}

void Recordset::deleteRecord()
{
    requireCurrent();
    cancelUpdate();
    deleteRow();
    // Deleted is set only after deleteRow returns, so a failing delete leaves the record current.
    m_pos = Position::Deleted;
    m_db.checkpointWhenDue();
}

bool Recordset::findFirst(const Criteria &criteria)
{
    return findFrom(criteria, true, true);
}
bool Recordset::findLast(const Criteria &criteria)
{
    return findFrom(criteria, false, true);
}
bool Recordset::findNext(const Criteria &criteria)
{
    return findFrom(criteria, true, false);
}
bool Recordset::findPrevious(const Criteria &criteria)
{
    return findFrom(criteria, false, false);
}

bool Recordset::findFrom(const Criteria &criteria, bool forward, bool fromEnd)
{
    const bool hadRecord = hasCurrent();
    const Bookmark start = hadRecord ? bookmark() : 0;
    // m_noMatch is set before any early return, so every failed search reports NoMatch.
    m_noMatch = true;
    if (m_pos == Position::Empty)
        return false;
    if (fromEnd || (forward && m_pos == Position::Bof) || (!forward && m_pos == Position::Eof)) {
        // Checked first because a move to the first or last record on no rows throws in
        // TableRecordset.
        if (recordCount() == 0)
            return false;
        forward ? moveFirst() : moveLast();
    } else if ((forward && eof()) || (!forward && bof())) {
        return false;
    } else {
        // Stepping once before testing keeps FindNext/FindPrevious from matching the record they
        // start on.
        forward ? moveNext() : movePrevious();
    }
    while (hasCurrent()) {
        if (criteria(*this)) {
            m_noMatch = false;
            return true;
        }
        forward ? moveNext() : movePrevious();
    }
    // A recordset that was on a record returns to it when nothing matches; one that started at BOF
    // or EOF is left past the end it walked to.
    if (hadRecord)
        setBookmark(start);
    return false;
}

void Recordset::close()
{
    m_open = false;
}

qint64 Recordset::blobSize(const QString &field)
{
    requireCurrent();
    const BlobLocation at = blobLocation(requireField(field));
    // Each blob call resolves the field anew for the current record, so the table, column and
    // rowid follow the cursor.
    return m_db.blobSize(at.table, at.column, at.rowid);
}

QByteArray Recordset::getChunk(const QString &field, qint64 offset, qint64 length)
{
    requireCurrent();
    const BlobLocation at = blobLocation(requireField(field));
    return m_db.readBlob(at.table, at.column, at.rowid, offset, length);
}

void Recordset::writeChunk(const QString &field, qint64 offset, const QByteArray &bytes)
{
    requireCurrent();
    const BlobLocation at = blobLocation(requireField(field));
    m_db.writeBlob(at.table, at.column, at.rowid, offset, bytes);
}

Blob Recordset::openBlob(const QString &field, bool writable)
{
    requireCurrent();
    const BlobLocation at = blobLocation(requireField(field));
    return m_db.openBlob(at.table, at.column, at.rowid, writable);
}

} // namespace snv::data
