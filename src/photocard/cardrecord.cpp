/*
 * Copies a card between catalogue::Card and the PhotoCard form's controls, and keeps an edit in
 * progress in step with library or stored-card changes. Text boxes are driven by form.fields, the
 * occasion combo box by its item data, and the people list by ids in Qt::UserRole. CardParts wraps
 * each control as three functions: read the stored value, read the shown value, and show the
 * stored value, all as text that can be compared. TakeEditBase takes a snapshot of both sides when
 * an edit starts, and FollowStoredCard uses that snapshot to decide which parts follow a changed
 * stored card.
 */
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
    // findData gives -1 for an unknown id. Index -1 clears the selection, and setEditText then
    // clears any typed text as well.
    const int row = occasionId ? box->findData(*occasionId) : -1;
    box->setCurrentIndex(row);
    if (row < 0)
        box->setEditText(QString());
}

std::optional<int> ChosenOccasion(const QComboBox *box)
{
    const int row = box->currentIndex();
    // If the text differs from the selected entry's text, the user typed something else, which is
    // not an id. For example, row "Wedding" edited to "Weddings" gives nullopt.
    if (row < 0 || box->itemText(row) != box->currentText())
        return std::nullopt;
    return box->itemData(row).toInt();
}

void ShowContentList(QListWidget *list, const QList<int> &peopleIds)
{
    // Each item's text is the name looked up for its id, and the id itself is stored under
    // Qt::UserRole.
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
    // With no chosen id, the text the user typed is put back unchanged.
    if (!chosen) {
        box->setCurrentIndex(-1);
        box->setEditText(typed);
        return {};
    }
    // follow gives the id after the change, or a negative value when the occasion was deleted.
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
        // Names of deleted people are taken from the list's texts before ShowContentList replaces
        // the items.
        if (followed < 0)
            gone << list->item(kept.size() + gone.size())->text();
        else if (!kept.contains(followed))
            kept << followed;
    }
    // Rebuilding looks each name up again, so renamed people show their new names.
    ShowContentList(list, kept);
    if (gone.isEmpty())
        return {};
    return QStringLiteral("Deleted from the Content Names Library: %1").arg(gone.join(QStringLiteral(", ")));
}

namespace {

// Ids become comma-joined text, for example {3, 12} gives "3,12", so stored and shown lists
// compare as strings.
QString idsText(const QList<int> &ids)
{
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

} // namespace

QList<CardPart> CardParts(const PhotoCardForm &form)
{
    QList<CardPart> parts;
    for (const FieldBox &f : form.fields)
        parts.append({f.field, f.box->accessibleName(), [f](const catalogue::Card &c) { return c.field(f.field); },
                      [f] { return BoxText(f.box); },
                      [f](const catalogue::Card &c) { SetBoxText(f.box, c.field(f.field)); }});
    QComboBox *occasion = form.cboOccasion;
    parts.append({QStringLiteral("Occasion"), occasion->accessibleName(),
                  [](const catalogue::Card &c) { return c.occasion ? QString::number(*c.occasion) : QString(); },
                  [occasion] {
                      // A typed name that is not in the library is not any stored identifier.
                      const std::optional<int> id = ChosenOccasion(occasion);
                      // An unknown typed name gets a "?" prefix, for example "?Party", so it can
                      // never equal a stored id's digits.
                      return id                               ? QString::number(*id)
                          : occasion->currentText().isEmpty() ? QString()
                                                              : QStringLiteral("?") + occasion->currentText();
                  },
                  [occasion](const catalogue::Card &c) { ShowOccasion(occasion, c.occasion); }});
    QListWidget *people = form.lstPeopleName;
    parts.append({QStringLiteral("People"), people->accessibleName(),
                  [](const catalogue::Card &c) { return idsText(c.people); },
                  [people] { return idsText(ContentListIds(people)); },
                  [people](const catalogue::Card &c) { ShowContentList(people, c.people); }});
    return parts;
}

EditBase TakeEditBase(const QList<CardPart> &parts, const catalogue::Card &stored)
{
    EditBase base;
    for (const CardPart &part : parts) {
        // Both lists keep the same index order as parts.
        base.stored << part.stored(stored);
        base.shown << part.shown();
    }
    return base;
}

QList<int> FollowStoredCard(const QList<CardPart> &parts, EditBase &base, const catalogue::Card &stored,
                            bool copiedOnly)
{
    QList<int> both;
    for (int i = 0; i < parts.size(); ++i) {
        const CardPart &part = parts.at(i);
        const QString now = part.stored(stored);
        // If the stored value is unchanged since the base, there is nothing to follow, even when
        // the user edited the part.
        if (now == base.stored.at(i))
            continue;
        // untouched means the control still shows what it showed at the base.
        const bool untouched = part.shown() == base.shown.at(i);
        // With copiedOnly, a part whose shown value already differed from the stored one at the
        // base was not copied and is left alone, with its base kept as it was.
        if (copiedOnly && base.shown.at(i) != base.stored.at(i))
            continue;
        // An untouched part takes the new stored value, and base.shown is updated so later
        // comparisons start from it.
        if (untouched) {
            part.show(stored);
            base.shown[i] = part.shown();
        } else if (!copiedOnly && part.shown() != now) {
            both << i;
        }
        // The base advances for each part handled here, so the same stored change is not acted on
        // twice.
        base.stored[i] = now;
    }
    return both;
}

} // namespace snv::photocard
