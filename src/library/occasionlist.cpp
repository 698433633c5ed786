/*
 * Refills an occasion combo box from a recordset while keeping a selection. The occasion to select
 * is worked out before the box is cleared. Every row becomes an item carrying its numeric id, and
 * all items are appended to the box's standard model at once.
 */
#include "occasionlist.h"

#include "data/engine/recordset.h"

#include <QComboBox>
#include <QListView>
#include <QStandardItemModel>
#include <optional>

namespace snv::library {

namespace {

constexpr int MinimumOccasionLength = 30;

// With a record, its current row's OccasionID wins even if the box had another selection; a record
// without a current row or with a null id selects nothing.
std::optional<int> occasionToSelect(QComboBox *list, data::Recordset *record)
{
    if (record) {
        if (!record->hasCurrent() || record->value(QStringLiteral("OccasionID")).isNull())
            return std::nullopt;
        return record->text(QStringLiteral("OccasionID")).trimmed().toInt();
    }
    if (list->count() > 0 && list->currentIndex() >= 0)
        return list->currentData().toInt();
    return std::nullopt;
}

} // namespace

void FillOccasionList(QComboBox *list, data::Recordset &occasions, data::Recordset *record)
{
    const std::optional<int> selected = occasionToSelect(list, record);
    list->clear();
    QList<QStandardItem *> items;
    if (!occasions.isEmpty()) {
        const int id = occasions.fieldIndex(QStringLiteral("OccasionID"));
        const int name = occasions.fieldIndex(QStringLiteral("Occasion"));
        for (occasions.moveFirst(); !occasions.eof(); occasions.moveNext()) {
            auto *item = new QStandardItem(occasions.text(name));
            item->setData(occasions.text(id).toInt(), Qt::UserRole);
            items.append(item);
        }
    }
    // Thousands of occasions go in as one insertion, and the box is sized by a number of
    // characters rather than by measuring every name.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(MinimumOccasionLength);
    if (auto *view = qobject_cast<QListView *>(list->view()))
        view->setUniformItemSizes(true);
    qobject_cast<QStandardItemModel *>(list->model())->invisibleRootItem()->appendRows(items);
    // findData gives -1 for an id not in the new list, e.g. id 7 after occasion 7 is gone, so
    // nothing is selected.
    list->setCurrentIndex(selected ? list->findData(*selected) : -1);
}

} // namespace snv::library
