// Table, field and index definitions, as the schema builder creates them and as an open
// database reports them back (type codes are the published DAO data-type constants).
#pragma once

#include <QString>
#include <QStringList>
#include <QList>

namespace snv::data {

enum class FieldType : int {
    Unknown = 0,
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

// Field attribute bits that change what is created.
constexpr int AutoIncrementField = 16;

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;       // characters for text fields
    int attributes = 0; // 0 or less: engine default
    bool allowZeroLength = true;
};

struct IndexDef {
    QString name;
    QStringList fields; // in key order
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
};

// Declared column type for a field, and the field read back from a declared type.
QString declaredType(const FieldDef &field);
FieldDef fieldFromDeclaration(const QString &name, const QString &declared);

} // namespace snv::data
