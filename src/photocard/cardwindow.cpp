/*
 * Implements the behaviour shared by the card windows, around hooks each window supplies. After
 * building its form, a window calls setUpCard, which creates the mode buttons and the occasion
 * check and wires the navigation and editing actions; loadCard then shows the first card. Every
 * action runs through guarded, so its failures are reported under "<kind>, <what>". Before the
 * window closes, closeEvent calls settleEdits, and the window closes only once the edits are saved
 * or discarded.
 */
#include "cardwindow.h"

#include "cardnavigation.h"
#include "app/dialogs.h"
#include "data/engine/recordset.h"
#include "data/reportfailures.h"
#include "library/occasionbox.h"

#include <QAction>
#include <QCloseEvent>

namespace snv::photocard {

CardWindow::CardWindow(CardKind kind, QWidget *parent) : QMainWindow(parent), m_kind(std::move(kind))
{
    // Qt deletes the window once it has closed, so no pointer to it may be used after close.
    setAttribute(Qt::WA_DeleteOnClose);
}

CardWindow::~CardWindow() = default;

void CardWindow::setUpCard(const CardButtons &buttons, QLabel *modeLabel, QComboBox *occasionBox)
{
    m_buttons = buttons;
    // Until this runs m_mode is empty, and EditMode reports Viewing.
    m_mode.emplace(buttons.newBlank, buttons.newCopyTrash, buttons.editSave, modeLabel);
    // The lambda reads the mode on every call: it is true while a card is being edited or entered.
    // Failures are reported as "PhotoCard, Occasion".
    m_occasionCheck = new library::OccasionBoxCheck(
        occasionBox, [this] { return EditMode() != CardMode::Viewing; }, m_kind.name + QStringLiteral(", Occasion"));
    library::registerCallingCard(this, this);
    // Each action reports its failures under its own area, for example "PhotoCard, First".
    onTriggered(buttons.firstCard, QStringLiteral("First"), [this] { NavRecord(Nav::First); });
    onTriggered(buttons.previousCard, QStringLiteral("Previous"), [this] { NavRecord(Nav::Previous); });
    onTriggered(buttons.nextCard, QStringLiteral("Next"), [this] { NavRecord(Nav::Next); });
    onTriggered(buttons.lastCard, QStringLiteral("Last"), [this] { NavRecord(Nav::Last); });
    // True asks for a blank card, false for a copy of the card on show.
    onTriggered(buttons.newBlank, QStringLiteral("New"), [this] { NewRecord(true); });
    onTriggered(buttons.newCopyTrash, QStringLiteral("New Copy"), [this] { NewRecord(false); });
    onTriggered(buttons.editSave, QStringLiteral("Edit"), [this] { EditOrSave(); });
}

void CardWindow::loadCard()
{
    guarded(QStringLiteral("Load"), [this] {
        fillOccasionList();
        data::Recordset &set = cards();
        if (!set.isEmpty()) {
            if (!set.hasCurrent()) // cards added since the set was last walked: start at the first
                set.moveFirst();
            UpdateControls();
        }
        // Runs even on an empty set, so the controls always start in the viewing state.
        EnableDisable(false);
    });
}

void CardWindow::guarded(const QString &what, const std::function<void()> &command)
{
    data::ReportFailures(m_kind.name + QStringLiteral(", ") + what, command);
}

void CardWindow::onTriggered(QAction *action, const QString &what, const std::function<void()> &command)
{
    // what and command are captured by value because the connection outlives this call.
    connect(action, &QAction::triggered, this, [this, what, command] { guarded(what, command); });
}

void CardWindow::NavRecord(Nav direction)
{
    data::Recordset &set = cards();
    // With zero or one card there is nowhere to move, so all four buttons are disabled and the
    // card on show is left as it is.
    if (set.fewerThan(2)) {
        setNavigation(false, false);
        return;
    }
    // Another window may have moved the shared set: step from the card on show.
    if ((direction == Nav::Previous || direction == Nav::Next) && !shownKey().isEmpty())
        MoveToKey(set, m_kind.keyField, shownKey());
    // towardStart enables First and Previous, and towardEnd enables Next and Last.
    const NavButtons buttons = MoveInSet(set, direction);
    setNavigation(buttons.towardStart, buttons.towardEnd);
    UpdateControls();
}

void CardWindow::setNavigation(bool towardStart, bool towardEnd)
{
    m_buttons.firstCard->setEnabled(towardStart);
    m_buttons.previousCard->setEnabled(towardStart);
    m_buttons.nextCard->setEnabled(towardEnd);
    m_buttons.lastCard->setEnabled(towardEnd);
}

bool CardWindow::settleEdits()
{
    // Nothing to settle while only viewing.
    if (EditMode() == CardMode::Viewing)
        return true;
    const Answer answer = dialogs().message({.title = windowTitle(),
                                             .text = QStringLiteral("Save the changes to this %1?").arg(m_kind.name),
                                             .icon = Icon::Question,
                                             .buttons = Buttons::SaveDiscardCancel,
                                             .defaultAnswer = Answer::Save});
    // Save settles only if the save ran without a reported failure and left the window viewing;
    // otherwise the window stays on the card.
    if (answer == Answer::Save)
        return data::ReportFailures(m_kind.name + QStringLiteral(", Save"), [this] { EditOrSave(); })
            && EditMode() == CardMode::Viewing;
    if (answer == Answer::Discard)
        leaveEditing();
    // Discard returns true after dropping the edits; Cancel or any other answer returns false.
    return answer == Answer::Discard;
}

void CardWindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open.
    if (!settleEdits()) {
        event->ignore();
        return;
    }
    // The hook runs only after the edits are settled, before the base handler closes the window.
    cardClosing();
    QMainWindow::closeEvent(event);
}

} // namespace snv::photocard
