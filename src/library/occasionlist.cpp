#include "occasionlist.h"

#include "data/engine/recordset.h"

#include <QComboBox>
#include <optional>

namespace snv::library {

namespace {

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
    if (occasions.recordCount() > 0) {
        const int id = occasions.fieldIndex(QStringLiteral("OccasionID"));
        const int name = occasions.fieldIndex(QStringLiteral("Occasion"));
        for (occasions.moveFirst(); !occasions.eof(); occasions.moveNext())
            list->addItem(occasions.text(name), occasions.text(id).toInt());
    }
    list->setCurrentIndex(selected ? list->findData(*selected) : -1);
}

} // namespace snv::library
