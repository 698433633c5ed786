// Moving a PhotoCard between its Photo record (and PhotoPeople rows) and the window's controls.
#pragma once

#include "photocardform.h"

#include <QList>
#include <optional>

class QComboBox;
class QListWidget;

namespace snv::data { class Recordset; }

namespace snv::photocard {

// The thirteen text boxes from the current record (Null shows as empty text).
void ShowCardFields(const data::Recordset &record, const PhotoCardForm &form);
// Writes PhotoID, OccasionID and the thirteen fields into the record being edited or added;
// empty boxes are stored as Null.
void StoreCardFields(data::Recordset &record, const PhotoCardForm &form, const QString &photoId);

// Selects the entry whose item data is `occasionId` as a number; an empty or unknown identifier
// leaves the box empty.
void ShowOccasion(QComboBox *box, const QString &occasionId);
// The item data of the entry the box shows (its text is that entry's), if any.
std::optional<int> ChosenOccasion(const QComboBox *box);

// The names linked to the card, in the order of its PhotoPeople rows; rows whose person is
// missing are skipped.
void ShowContentList(QListWidget *list, const QString &photoId);
QList<int> ContentListIds(const QListWidget *list);

} // namespace snv::photocard
