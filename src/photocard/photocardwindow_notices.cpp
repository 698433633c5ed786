// The PhotoCard window's answers to catalogue changes: a card on view is read again by its
// identifier; a card being edited keeps what the user typed, mapped through the change.
#include "photocardwindow.h"

#include "catalogue/cards.h"
#include "catalogue/changes.h"
#include "catalogue/names.h"
#include "cardnavigation.h"
#include "cardrecord.h"
#include "app/dialogs.h"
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
    if (EditMode() != ui::CardMode::Viewing)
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
    if (!photoIds.contains(m_photoId))
        return;
    const auto card = catalogue::readCard(m_photoId);
    if (!card)
        return; // its deletion is told on its own
    if (EditMode() == ui::CardMode::Viewing)
        ShowCard(*card, m_form);
    else
        followStoredCard(*card);
}

void PhotoCardWindow::takeEditBase()
{
    m_editBase = TakeEditBase(CardParts(m_form), catalogue::readCard(m_photoId).value_or(catalogue::Card{}));
}

// Another window changed the card being edited (a renamed or moved image, a relink): what the
// user did not touch follows it, so Save does not write the old values back.
void PhotoCardWindow::followStoredCard(const catalogue::Card &card)
{
    const QList<CardPart> parts = CardParts(m_form);
    const QList<int> both = FollowStoredCard(parts, m_editBase, card, EditMode() == ui::CardMode::New);
    if (both.isEmpty()) {
        if (EditMode() == ui::CardMode::Editing)
            notice(QStringLiteral("This PhotoCard was changed in another window; your own changes are kept."));
        return;
    }
    QStringList names;
    for (int i : both)
        names << parts.at(i).name;
    const QString question = QStringLiteral("This PhotoCard was changed in another window while you were editing it: ")
        + names.join(QStringLiteral(", ")) + QLatin1Char('\r')
        + QStringLiteral("Keep your own changes to these boxes?");
    if (app::askYesNo(caption(), question, app::Answer::Yes))
        return;
    for (int i : both) {
        parts.at(i).show(card);
        m_editBase.shown[i] = parts.at(i).shown();
    }
}

void PhotoCardWindow::cardsDeletedElsewhere(const QStringList &photoIds)
{
    if (!photoIds.contains(m_photoId)) {
        if (EditMode() == ui::CardMode::Viewing)
            EnableDisable(false); // the set may have fewer cards now
        return;
    }
    if (EditMode() == ui::CardMode::Viewing)
        leaveDeletedCard();
    else if (EditMode() == ui::CardMode::Editing)
        notice(QStringLiteral(
            "This PhotoCard was deleted in another window. Save keeps your changes as a new PhotoCard."));
}

// The card on show is gone: the window moves on to the card after it (the last when it was the
// last one) or its empty state, and says why.
void PhotoCardWindow::leaveDeletedCard()
{
    const QString fileName = imageFileName();
    data::Recordset &set = data::currentDataSet().photo();
    if (showsAlbum()) {
        set.requery();
        ReturnTo(set, m_albumRow); // the next card now stands where the deleted one stood
    } else if (StandsOnDeleted(set)) {
        set.moveNext();
        if (set.eof() && !set.isEmpty())
            set.moveLast();
    }
    if (!set.isEmpty() && !set.hasCurrent())
        set.moveFirst();
    UpdateControls();
    EnableDisable(false);
    notice(QStringLiteral("The PhotoCard of \"%1\" was deleted in another window.").arg(fileName));
}

// The album on show got other cards (a build, Which Album, a removal): the window stays on its
// card while the album holds it, else on the card now in its place.
void PhotoCardWindow::albumsChangedElsewhere(const QStringList &selectionIds)
{
    if (!showsAlbum() || !selectionIds.contains(m_selectionId) || EditMode() != ui::CardMode::Viewing)
        return;
    data::Recordset &set = data::currentDataSet().photo();
    set.requery();
    const bool kept = set.isEmpty() || MoveToCard(set, m_photoId);
    if (!kept)
        ReturnTo(set, m_albumRow);
    UpdateControls();
    EnableDisable(false);
    if (!kept)
        notice(QStringLiteral("The PhotoCard on show was taken out of this album in another window."));
}

void PhotoCardWindow::albumsDeletedElsewhere(const QStringList &selectionIds)
{
    if (m_selectionId.isEmpty() || !selectionIds.contains(m_selectionId))
        return;
    m_selectionId.clear();
    data::OpenPhotoTable();
    notice(QStringLiteral("The album on show was deleted in another window; the whole catalogue is shown."));
    if (EditMode() != ui::CardMode::Viewing)
        return; // Save stores the card into the catalogue
    data::Recordset &set = data::currentDataSet().photo();
    if (!MoveToCard(set, m_photoId) && !set.isEmpty())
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
        if (EditMode() == ui::CardMode::Viewing)
            showStoredCard();
        else
            notice(FollowOccasionChoice(m_form.cboOccasion, change, chosen, typed));
        return;
    }
    if (EditMode() == ui::CardMode::Viewing)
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
