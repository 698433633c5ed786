/*
 * Maps field types to and from the column type names used in table definitions, with one table of
 * pairs serving both directions. declaredType adds a size in parentheses for Text.
 * fieldFromDeclaration reads back the leading word and an optional size. A type missing from the
 * table becomes VARIANT going out and Unknown coming back.
 */
#include "tabledef.h"

#include <QRegularExpression>

namespace snv::data {

namespace {
struct TypeName {
    FieldType type;
    const char *declared;
};
// Declared names keep SQLite's affinity right (TEXT for both text kinds, INTEGER for whole numbers).
constexpr TypeName typeNames[] = {
    {FieldType::Boolean, "BOOLEAN"}, {FieldType::Byte, "TINYINT"}, {FieldType::Integer, "SMALLINT"},
    {FieldType::Long, "INTEGER"},    {FieldType::Single, "FLOAT"}, {FieldType::Double, "DOUBLE"},
    {FieldType::Date, "DATETIME"},   {FieldType::Text, "TEXT"},    {FieldType::LongBinary, "BLOB"},
    {FieldType::Memo, "LONGTEXT"},
};
} // namespace

QString declaredType(const FieldDef &field)
{
    for (const TypeName &t : typeNames)
        if (t.type == field.type) {
            QString name = QString::fromLatin1(t.declared);
            if (field.type == FieldType::Text)
                name += QStringLiteral("(%1)").arg(field.size > 0 ? field.size : 255);
            return name;
        }
    return QStringLiteral("VARIANT");
}

FieldDef fieldFromDeclaration(const QString &name, const QString &declared)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([A-Za-z]+)\\s*(?:\\(\\s*(\\d+)\\s*\\))?"));
    const auto match = pattern.match(declared);
    FieldDef field{name, FieldType::Unknown, 0, 0, true};
    // Only the leading word counts and case is ignored: " text ( 50 )" gives TEXT with size 50,
    // and "INTEGER PRIMARY KEY" gives Long.
    const QString base = match.captured(1).toUpper();
    for (const TypeName &t : typeNames)
        if (base == QLatin1String(t.declared))
            field.type = t.type;
    if (field.type == FieldType::Text)
        field.size = match.captured(2).toInt();
    return field;
}

} // namespace snv::data
