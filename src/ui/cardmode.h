// What the card windows share about editing: the edit mode and the moves between cards, the
// toolbar buttons whose images, tool tips and states follow it, the mode shown in the status
// bar, the look of boxes being viewed, and the image list.
#pragma once

#include <QIcon>
#include <QString>

class QAction;
class QLabel;
class QWidget;

namespace snv::ui {

// A card window's edit mode (EditMode), with the values the windows have always used.
enum class CardMode { Viewing = 0, Editing = 1, New = 2 };
// Where NavRecord moves a card window.
enum class Nav { First = 0, Previous = 1, Next = 2, Last = 3 };

// The card toolbars' image list: "First", "Previous", "Next", "Last", "NewBlank", "NewCopy",
// "Edit", "Save", "Trash", "Delete", "Name", "Explore", "View", "Remove". Unknown keys give a
// null icon.
QIcon CardImage(const QString &key);
// Gives `action` the image `key` and remembers the key in its "image" property.
void SetCardImage(QAction *action, const QString &key);

// Gives `action` the tool tip `tip`, followed by its shortcut when it has one: "Edit (Ctrl+S)".
void SetCardTip(QAction *action, const QString &tip);
// The status bar's words for a mode: "View Mode (read-only)", "Edit Mode", "New Card".
QString CardModeText(CardMode mode);
// A box being viewed looks read-only (the window's colour behind the text) and takes no typing;
// a box being edited looks and works as usual. Line edits and plain text boxes.
void ShowAsReadOnly(QWidget *box, bool readOnly);

// The "NewBlank", "NewCopy-Trash" and "Edit-Save" buttons and the mode they show. The tool tips
// the window gave the buttons are theirs while viewing; `modeLabel` (may be null) shows
// CardModeText.
class CardModeButtons {
public:
    CardModeButtons(QAction *newBlank, QAction *newCopyTrash, QAction *editSave, QLabel *modeLabel = nullptr);

    CardMode mode() const { return m_mode; }
    // Editing (1) or new (2): images "Trash" and "Save" with their tool tips, "NewBlank" disabled.
    void begin(CardMode mode);
    // Back to viewing: images "NewCopy" and "Edit" with their tool tips, "NewBlank" enabled.
    void end();

private:
    void show();

    QAction *m_newBlank;
    QAction *m_newCopyTrash;
    QAction *m_editSave;
    QString m_copyTip; // the viewing tool tips
    QString m_editTip;
    QLabel *m_modeLabel;
    CardMode m_mode = CardMode::Viewing;
};

} // namespace snv::ui
