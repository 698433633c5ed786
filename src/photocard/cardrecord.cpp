#include "cardrecord.h"

#include "catalogue/names.h"

#include <QComboBox>
#include <QListWidget>

namespace snv::photocard {

void ShowCard(const catalogue::Card &card, const PhotoCardForm &form)
{
    for (const FieldBox &f : form.fields)
        SetBoxText(f.box, card.field(f.field));
    ShowOccasion(form.cboOccasion, card.occasion);
    ShowContentList(form.lstPeopleName, card.people);
}

catalogue::Card CardFromForm(const PhotoCardForm &form, const QString &photoId)
{
    catalogue::Card card;
    card.photoId = photoId;
    card.occasion = ChosenOccasion(form.cboOccasion);
    for (const FieldBox &f : form.fields)
        card.fields.insert(f.field, BoxText(f.box));
    card.people = ContentListIds(form.lstPeopleName);
    return card;
}

void ShowOccasion(QComboBox *box, std::optional<int> occasionId)
{
    const int row = occasionId ? box->findData(*occasionId) : -1;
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

void ShowContentList(QListWidget *list, const QList<int> &peopleIds)
{
    list->clear();
    for (int id : peopleIds) {
        auto *item = new QListWidgetItem(catalogue::nameOf(catalogue::peopleKind(), id), list);
        item->setData(Qt::UserRole, id);
    }
}

QList<int> ContentListIds(const QListWidget *list)
{
    QList<int> ids;
    for (int i = 0; i < list->count(); ++i)
        ids << list->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

QString FollowOccasionChoice(QComboBox *box, const catalogue::NameChange &change, std::optional<int> chosen,
                             const QString &typed)
{
    if (!chosen) {
        box->setCurrentIndex(-1);
        box->setEditText(typed);
        return {};
    }
    const int followed = change.follow(*chosen);
    if (followed >= 0) {
        ShowOccasion(box, followed);
        return {};
    }
    ShowOccasion(box, std::nullopt);
    return QStringLiteral("The occasion \"%1\" was deleted from the Occasion Library.").arg(typed);
}

QString FollowContentList(QListWidget *list, const catalogue::NameChange &change)
{
    QList<int> kept;
    QStringList gone;
    for (int id : ContentListIds(list)) {
        const int followed = change.follow(id);
        if (followed < 0)
            gone << list->item(kept.size() + gone.size())->text();
        else if (!kept.contains(followed))
            kept << followed;
    }
    ShowContentList(list, kept);
    if (gone.isEmpty())
        return {};
    return QStringLiteral("Deleted from the Content Names Library: %1").arg(gone.join(QStringLiteral(", ")));
}

} // namespace snv::photocard
