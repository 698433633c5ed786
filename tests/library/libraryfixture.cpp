/*
 * Reads back what the library tests leave behind: the first column of a query on the current data
 * set, and each list row's text or Qt::UserRole identifier. It also sets a list's selection and
 * current row separately.
 */
#include "libraryfixture.h"

#include "data/dataset.h"
#include "data/engine/database.h"

#include <QItemSelectionModel>
#include <QListWidget>

namespace snv::test {

namespace {
data::Database &db()
{
    return data::currentDataSet().db();
}
} // namespace

QStringList column(const QString &sql, const QVariantList &params)
{
    QStringList values;
    auto rows = db().openQuery(sql, params);
    for (; !rows->eof(); rows->moveNext())
        values << (rows->value(0).isNull() ? QStringLiteral("<null>") : rows->text(0));
    return values;
}

QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

QList<int> ids(const QListWidget *list)
{
    QList<int> values;
    for (int row = 0; row < list->count(); ++row)
        values << list->item(row)->data(Qt::UserRole).toInt();
    return values;
}

void selectRows(QListWidget *list, const QList<int> &rows, int current)
{
    list->clearSelection();
    // NoUpdate moves the current row without selecting it, so the current row may lie outside
    // `rows`.
    list->setCurrentRow(current, QItemSelectionModel::NoUpdate);
    for (int row : rows)
        list->item(row)->setSelected(true);
}

} // namespace snv::test
