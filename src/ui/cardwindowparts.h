// What the PhotoCard and AlbumCard windows build alike, so that they look and answer the keys
// alike: the moving and editing buttons with their texts, keys and tool tips, and the status bar
// with the mode and where the window is.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QLabel;
class QMainWindow;
class QToolBar;

namespace snv::ui {

// The tool tips of one kind of card ("Move to first PhotoCard", ...).
struct CardTips {
    QString first, previous, next, last, newBlank, newCopy, edit;
};

// The buttons every card window has; its form holds them under these names.
struct CardButtons {
    QAction *firstCard = nullptr, *previousCard = nullptr, *nextCard = nullptr, *lastCard = nullptr;
    QAction *newBlank = nullptr, *newCopyTrash = nullptr, *editSave = nullptr;

    QList<QAction *> navigation() const { return {firstCard, previousCard, nextCard, lastCard}; }
};

// One button: `key` is its objectName, `text` what it says and what a screen reader calls it,
// `tip` its tool tip, followed by its key.
QAction *addCardButton(QToolBar *toolbar, const QString &key, const QString &text, const QString &tip,
                       const QString &image, const QKeySequence &shortcut = {});
// First, Previous, Next, Last, then New Blank, New Copy / Trash and Edit / Save.
CardButtons addCardButtons(QToolBar *toolbar, const CardTips &tips);
// The key of the View button: the picture of a PhotoCard, the slideshow of an AlbumCard.
QKeySequence cardViewKey();

// The status bar: the mode (objectName "lblCardMode") and where the window is ("lblWhere").
struct CardStatus {
    QLabel *mode = nullptr;
    QLabel *where = nullptr;
};
CardStatus addCardStatusBar(QMainWindow *window);

} // namespace snv::ui
