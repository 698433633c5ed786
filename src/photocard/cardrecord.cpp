#include "cardrecord.h"

#include "data/dataset.h"
#include "data/identifiers.h"

#include <QComboBox>
#include <QListWidget>

namespace snv::photocard {

using data::Recordset;

namespace {

QVariant storedText(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }

void useIndex(Recordset &recordset, const QString &index)
{
    if (recordset.index() != index)
        recordset.setIndex(index);
}

} // namespace

void ShowCardFields(const Recordset &record, const PhotoCardForm &form)
{
    for (const FieldBox &f : form.fields)
        SetBoxText(f.box, record.text(f.field));
}

void StoreCardFields(Recordset &record, const PhotoCardForm &form, const QString &photoId)
{
    record.setValue(QStringLiteral("PhotoID"), photoId);
    const auto occasion = ChosenOccasion(form.cboOccasion);
    record.setValue(QStringLiteral("OccasionID"), occasion ? QVariant(data::FormatID(*occasion)) : QVariant());
    for (const FieldBox &f : form.fields)
        record.setValue(f.field, storedText(BoxText(f.box)));
}

void ShowOccasion(QComboBox *box, const QString &occasionId)
{
    const QString id = occasionId.trimmed();
    const int row = id.isEmpty() ? -1 : box->findData(id.toInt());
    box->setCurrentIndex(row);
    if (row < 0)
        box->setEditText(QString());
}

std::optional<int> ChosenOccasion(const QComboBox *box)
{
    const int row = box->currentIndex();
    if (row < 0 || box->itemText(row) != box->currentText())
        return std::nullopt;
    return box->itemData(row).toInt();
}

void ShowContentList(QListWidget *list, const QString &photoId)
{
    data::DataSet &ds = data::currentDataSet();
    Recordset &links = ds.photoPeople();
    Recordset &people = ds.people();
    useIndex(links, QStringLiteral("PhotoID"));
    useIndex(people, QStringLiteral("PeopleID"));
    list->clear();
    links.seek(data::SeekOp::Equal, {photoId});
    if (links.noMatch())
        return;
    const int photoField = links.fieldIndex(QStringLiteral("PhotoID"));
    const int peopleField = links.fieldIndex(QStringLiteral("PeopleID"));
    for (; !links.eof() && links.text(photoField) == photoId; links.moveNext()) {
        const QString peopleId = links.text(peopleField);
        people.seek(data::SeekOp::Equal, {peopleId});
        if (people.noMatch())
            continue;
        auto *item = new QListWidgetItem(people.text(QStringLiteral("Name")), list);
        item->setData(Qt::UserRole, peopleId.toInt());
    }
}

QList<int> ContentListIds(const QListWidget *list)
{
    QList<int> ids;
    for (int i = 0; i < list->count(); ++i)
        ids << list->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

} // namespace snv::photocard
