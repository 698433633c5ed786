#include "identifiers.h"

#include "dataset.h"
#include "engine/database.h"
#include "engine/engineerror.h"

namespace snv::data {

namespace {
constexpr int LastIdentifier = 999999;
}

QString FormatID(int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }

QString NextID(const QString &kind)
{
    Recordset *ids = currentDataSet().identifierTable(kind);
    if (!ids)
        return {};
    Transaction tx(ids->database());
    if (ids->recordCount() > 0)
        ids->moveFirst();
    if (ids->eof()) {
        ids->addNew();
        ids->setValue(kind, FormatID(2));
        ids->update();
        tx.commit();
        return FormatID(1);
    }
    const QString result = ids->text(kind);
    if (ids->recordCount() == 1) {
        // The counter must stay a six-digit text, so the last number is kept as the counter.
        const int next = result.toInt() + 1;
        if (next > LastIdentifier)
            throw EngineError(jet::Unspecified, QStringLiteral("No %1 identifiers are left.").arg(kind));
        ids->edit();
        ids->setValue(kind, FormatID(next));
        ids->update();
    } else {
        ids->deleteRecord();
    }
    tx.commit();
    return result;
}

qint64 NextImageID(Recordset &ids)
{
    Transaction tx(ids.database());
    ids.setIndex(QStringLiteral("ImageID"));
    if (ids.recordCount() > 0)
        ids.moveFirst();
    if (ids.eof()) {
        ids.addNew();
        ids.setValue(QStringLiteral("ImageID"), 2);
        ids.update();
        tx.commit();
        return 1;
    }
    const qint64 result = ids.value(QStringLiteral("ImageID")).toLongLong();
    if (ids.recordCount() < 2) {
        ids.edit();
        ids.setValue(QStringLiteral("ImageID"), result + 1);
        ids.update();
    } else {
        ids.deleteRecord();
    }
    tx.commit();
    return result;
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
