// The PhotoCard window's answers to catalogue changes: a card on view is read again by its
// identifier; a card being edited keeps what the user typed, mapped through the change.
#include "photocardwindow.h"

#include "catalogue/cards.h"
#include "catalogue/changes.h"
#include "catalogue/names.h"
#include "cardrecord.h"
#include "data/dataset.h"

#include <QComboBox>
#include <QListWidget>
#include <QStatusBar>

namespace snv::photocard {

using catalogue::NameChange;
using catalogue::NameTable;

namespace {
constexpr int NoticeTimeout = 10000; // ms a status-bar notice stays
}

void PhotoCardWindow::cardsAdded()
{
    if (EditMode() != cardmode::Viewing)
        return;
    data::Recordset &set = data::currentDataSet().photo();
    if (m_photoId.isEmpty() && !set.isEmpty()) { // the window showed an empty catalogue
        if (!set.hasCurrent())
            set.moveFirst();
        UpdateControls();
    }
    EnableDisable(false);
}

void PhotoCardWindow::cardsChangedElsewhere(const QStringList &photoIds)
{
    if (EditMode() != cardmode::Viewing || !photoIds.contains(m_photoId))
        return;
    if (const auto card = catalogue::readCard(m_photoId)) {
        ShowCard(*card, m_form);
        return;
    }
    // The card on show was deleted: show the one the set now stands on.
    data::Recordset &set = data::currentDataSet().photo();
    if (showsAlbum())
        set.requery();
    if (!set.isEmpty() && !set.hasCurrent())
        set.moveFirst();
    UpdateControls();
    EnableDisable(false);
}

void PhotoCardWindow::namesChanged(const NameChange &change)
{
    if (change.table == NameTable::Occasion) {
        const std::optional<int> chosen = ChosenOccasion(m_form.cboOccasion);
        const QString typed = m_form.cboOccasion->currentText();
        fillOccasionList();
        if (EditMode() == cardmode::Viewing)
            showStoredCard();
        else
            mapOccasionChoice(change.follow(chosen.value_or(0)), chosen.has_value(), typed);
        return;
    }
    if (EditMode() == cardmode::Viewing)
        showStoredCard();
    else
        mapContentList(change);
}

// The occasion chosen before the change follows a merge; a deleted one is cleared and said so;
// a typed name that is not in the library stays as typed.
void PhotoCardWindow::mapOccasionChoice(int followed, bool wasChosen, const QString &typed)
{
    QComboBox *box = m_form.cboOccasion;
    if (!wasChosen) {
        box->setCurrentIndex(-1);
        box->setEditText(typed);
    } else if (followed < 0) {
        ShowOccasion(box, std::nullopt);
        statusBar()->showMessage(QStringLiteral("The occasion \"%1\" was deleted from the Occasion Library.").arg(typed),
                                 NoticeTimeout);
    } else {
        ShowOccasion(box, followed);
    }
}

// Merged people become their target (listed once), deleted ones leave the list, renamed ones
// show their new name.
void PhotoCardWindow::mapContentList(const NameChange &change)
{
    QListWidget *list = m_form.lstPeopleName;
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
    if (!gone.isEmpty())
        statusBar()->showMessage(QStringLiteral("Deleted from the Content Names Library: %1").arg(gone.join(QStringLiteral(", "))),
                                 NoticeTimeout);
}

} // namespace snv::photocard
