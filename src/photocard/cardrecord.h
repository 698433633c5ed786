// Moving a PhotoCard between its stored form (catalogue::Card) and the window's controls.
#pragma once

#include "catalogue/cards.h"
#include "catalogue/changes.h"
#include "photocardform.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

class QComboBox;
class QListWidget;

namespace snv::photocard {

// Fills the text boxes, the occasion box and the people list from the stored card.
void ShowCard(const catalogue::Card &card, const PhotoCardForm &form);
// The card as the controls hold it, to be stored under `photoId` (empty for a new card).
catalogue::Card CardFromForm(const PhotoCardForm &form, const QString &photoId);

// Selects the entry whose item data is `occasionId`; no or an unknown identifier leaves the box
// empty.
void ShowOccasion(QComboBox *box, std::optional<int> occasionId);
// The item data of the entry the box shows (its text is that entry's), if any.
std::optional<int> ChosenOccasion(const QComboBox *box);

// The people list: entry texts are names, Qt::UserRole holds the PeopleID.
void ShowContentList(QListWidget *list, const QList<int> &peopleIds);
QList<int> ContentListIds(const QListWidget *list);

// A card being edited when the library changed: the occasion it shows follows a merge, a deleted
// one is cleared, a typed name that is not in the library stays as typed. Call after refilling
// the box with what it showed before. Returns the notice for the status bar, or empty text.
QString FollowOccasionChoice(QComboBox *box, const catalogue::NameChange &change, std::optional<int> chosen,
                             const QString &typed);
// Merged people become their target (listed once), deleted ones leave the list, renamed ones
// show their new name. Returns the notice for the status bar, or empty text.
QString FollowContentList(QListWidget *list, const catalogue::NameChange &change);

// One part of a card (a text box, the occasion, the people), read as text both as stored and as
// the controls hold it, so that the two compare.
struct CardPart {
    QString field; // the Photo field, "Occasion" or "People"
    QString name;  // the control's accessible name, for questions
    std::function<QString(const catalogue::Card &)> stored;
    std::function<QString()> shown;
    std::function<void(const catalogue::Card &)> show; // the controls take the stored value
};
QList<CardPart> CardParts(const PhotoCardForm &form);

// What an edit started from: each part as stored and as shown then.
struct EditBase {
    QStringList stored;
    QStringList shown;
};
EditBase TakeEditBase(const QList<CardPart> &parts, const catalogue::Card &stored);

// The stored card changed while it is being edited: each part the user left as it was takes the
// stored value. Returns the parts the user changed as well, to a different value; `base` then
// starts from the stored card. With `copiedOnly` (a new card) only parts that were copied from
// the stored card follow it, and none is returned.
QList<int> FollowStoredCard(const QList<CardPart> &parts, EditBase &base, const catalogue::Card &stored,
                            bool copiedOnly);

} // namespace snv::photocard
