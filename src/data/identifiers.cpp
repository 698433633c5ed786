#include "identifiers.h"

#include "dataset.h"
#include "engine/database.h"
#include "engine/engineerror.h"

#include <QHash>
#include <QRegularExpression>
#include <functional>

namespace snv::data {

namespace {
constexpr int LastIdentifier = 999999;

// The scheme of every identifier table: an empty table issues `first` and keeps its successor
// as the counter; otherwise the lowest row is issued, deleted when it is a handed-back
// identifier, advanced to its successor when it is the counter. `successor` also refuses a
// value that must not be issued.
QVariant issue(Recordset &ids, const QString &field, const QVariant &first,
               const std::function<QVariant(const QVariant &)> &successor)
{
    Transaction tx(ids.database());
    // The count, not the position, says whether the table is empty: a rollback can empty it
    // under a recordset that still sits on the row it had.
    const qint64 count = ids.recordCount();
    QVariant result = first;
    if (count == 0) {
        ids.addNew();
        ids.setValue(field, successor(first));
        ids.update();
    } else {
        ids.moveFirst();
        result = ids.value(field);
        const QVariant next = successor(result);
        if (count == 1) {
            ids.edit();
            ids.setValue(field, next);
            ids.update();
        } else {
            ids.deleteRecord();
        }
    }
    tx.commit();
    return result;
}

// What a user is told when a kind has run out of six-digit identifiers.
QString fullCatalogue(const QString &kind)
{
    static const QHash<QString, QString> numbered{{QStringLiteral("PhotoID"), QStringLiteral("PhotoCards")},
                                                  {QStringLiteral("OccasionID"), QStringLiteral("occasions")},
                                                  {QStringLiteral("PeopleID"), QStringLiteral("names")},
                                                  {QStringLiteral("SelectionID"), QStringLiteral("albums")},
                                                  {QStringLiteral("TabID"), QStringLiteral("dividers")}};
    return QStringLiteral("The catalogue is full: Snapvale numbers its %1 with six digits, and every number is in use. "
                          "Nothing was added.")
        .arg(numbered.value(kind, kind));
}

// The identifier after `id`. The counter must stay a six-digit text, so 999999 is never issued:
// it is the counter that says the kind is full.
QVariant nextIdentifier(const QString &kind, const QVariant &id)
{
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    const QString text = id.toString();
    if (!sixDigits.match(text).hasMatch() || text.toInt() == 0)
        throw EngineError(
            jet::Unspecified,
            QStringLiteral("The %1 table holds \"%2\", which is not a six-digit identifier.").arg(kind, text));
    const int next = text.toInt() + 1;
    if (next > LastIdentifier)
        throw EngineError(
            jet::Unspecified,
            QStringLiteral("No more %1 identifiers can be issued: the six-digit range is used up.").arg(kind),
            fullCatalogue(kind));
    return FormatID(next);
}
} // namespace

QString FormatID(int n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

QString NextID(const QString &kind)
{
    Recordset *ids = currentDataSet().identifierTable(kind);
    if (!ids)
        return {};
    return issue(*ids, kind, FormatID(1), [&](const QVariant &id) { return nextIdentifier(kind, id); }).toString();
}

qint64 NextImageID(Recordset &ids)
{
    ids.setIndex(QStringLiteral("ImageID"));
    return issue(ids, QStringLiteral("ImageID"), qint64(1), [](const QVariant &id) { return id.toLongLong() + 1; })
        .toLongLong();
}

QString ParameterValue(Database &db, int number, const std::optional<QString> &value)
{
    const bool reading = !value || *value == ParameterNotPassed;
    const qint64 count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Parameter")).toLongLong();
    if (count < number) {
        try {
            Transaction tx(db);
            for (qint64 i = count; i <= number; ++i)
                db.execute(QStringLiteral("INSERT INTO Parameter (Parameter) VALUES ('-')"));
            tx.commit();
        } catch (const EngineError &) {
            // A read needs no padding: a row that is not there reads as empty text.
            if (!reading)
                throw;
        }
    }
    if (reading) {
        const QVariant stored = db.scalar(QStringLiteral("SELECT Parameter FROM Parameter WHERE Dummy = ?1"), {number});
        const QString text = stored.isNull() ? QString() : stored.toString();
        return text == QLatin1String("-") ? QString() : text;
    }
    db.execute(QStringLiteral("UPDATE Parameter SET Parameter = ?1 WHERE Dummy = ?2"),
               {value->isEmpty() ? QStringLiteral("-") : *value, number});
    return {};
}

} // namespace snv::data
