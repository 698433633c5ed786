// The skeleton the PhotoCard and AlbumCard windows share: paging through a shared set, the
// occasion box check, Save/Discard/Cancel before the window closes, which navigation buttons are
// enabled, and commands and change notices run with their failures reported. Each window builds
// its form and fills the hooks.
#pragma once

#include "catalogue/changes.h"
#include "library/callingcard.h"
#include "ui/cardmode.h"
#include "ui/cardwindowparts.h"

#include <QMainWindow>
#include <QString>
#include <functional>
#include <optional>
#include <type_traits>

class QComboBox;

namespace snv::data {
class Recordset;
}
namespace snv::library {
class OccasionBoxCheck;
}

namespace snv::photocard {

// What tells one kind of card window from the other.
struct CardKind {
    QString name;     // "PhotoCard": names the error report's areas and the Save question
    QString keyField; // the identifier field of the shared set, "PhotoID"
};

class CardWindow : public QMainWindow, public library::CallingCard {
    Q_OBJECT
public:
    // The card windows' common operations.
    virtual void UpdateControls() = 0;
    virtual void EnableDisable(bool editing) = 0;
    virtual void NewRecord(bool blank) = 0;
    virtual void EditOrSave() = 0;
    // 0 first, 1 previous, 2 next, 3 last.
    void NavRecord(Nav direction);
    // 0 viewing, 1 editing the card shown, 2 entering a new one.
    CardMode EditMode() const { return m_mode ? m_mode->mode() : CardMode::Viewing; }

protected:
    CardWindow(CardKind kind, QWidget *parent);
    ~CardWindow() override;

    // Called by the window once its form is built: the mode buttons, the occasion box check and
    // the moving and editing buttons' commands.
    void setUpCard(const CardButtons &buttons, QLabel *modeLabel, QComboBox *occasionBox);
    // The first card shown, once the window's own commands are connected.
    void loadCard();

    // The shared set the window pages through, and the identifier of the card shown (empty
    // when there is none).
    virtual data::Recordset &cards() = 0;
    virtual QString shownKey() const = 0;
    // Back to viewing, the edits dropped.
    virtual void leaveEditing() = 0;
    virtual void fillOccasionList() = 0;
    // The window closes (its edits settled).
    virtual void cardClosing() {}

    // Runs a command; failures are told under the area "<kind>, <what>".
    void guarded(const QString &what, const std::function<void()> &command);
    void onTriggered(QAction *action, const QString &what, const std::function<void()> &command);
    // A change notice, heard queued (after the command that caused it has finished).
    template <typename Arg>
    void onNotice(void (catalogue::Changes::*signal)(const Arg &),
                  std::type_identity_t<std::function<void(const Arg &)>> handler)
    {
        connect(
            &catalogue::changes(), signal, this,
            [this, handler](const Arg &value) { guarded(QStringLiteral("Update"), [&] { handler(value); }); },
            Qt::QueuedConnection);
    }

    void beginEditing(CardMode mode) { m_mode->begin(mode); }
    void endEditing() { m_mode->end(); }
    void setNavigation(bool towardStart, bool towardEnd);
    // While a card is being edited: Save stores it, Discard drops the edits, Cancel stays on it.
    // True when the window may move on.
    bool settleEdits();
    library::OccasionBoxCheck &occasionCheck() { return *m_occasionCheck; }

    void closeEvent(QCloseEvent *event) override;

private:
    CardKind m_kind;
    CardButtons m_buttons;
    std::optional<CardModeButtons> m_mode;
    library::OccasionBoxCheck *m_occasionCheck = nullptr;
};

} // namespace snv::photocard
