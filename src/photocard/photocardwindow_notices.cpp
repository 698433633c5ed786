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
    if (EditMode() != CardMode::Viewing)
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
    if (EditMode() != CardMode::Viewing || !photoIds.contains(m_photoId))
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
        if (EditMode() == CardMode::Viewing)
            showStoredCard();
        else
            notice(FollowOccasionChoice(m_form.cboOccasion, change, chosen, typed));
        return;
    }
    if (EditMode() == CardMode::Viewing)
        showStoredCard();
    else
        notice(FollowContentList(m_form.lstPeopleName, change));
}

void PhotoCardWindow::notice(const QString &text)
{
    if (!text.isEmpty())
        statusBar()->showMessage(text, NoticeTimeout);
}

} // namespace snv::photocard
