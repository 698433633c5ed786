/*
 * Builds the toolbar buttons and the status bar shared by the card windows. addCardButtons adds
 * seven actions in a fixed order through addCardButton, with a separator after the four moving
 * buttons, and returns them in CardButtons. addCardStatusBar gives the window a new status bar
 * holding a mode label and a location label that stretches.
 */
#include "cardwindowparts.h"

#include "cardmode.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

namespace snv::ui {

QAction *addCardButton(QToolBar *toolbar, const QString &key, const QString &text, const QString &tip,
                       const QString &image, const QKeySequence &shortcut)
{
    QAction *action = toolbar->addAction(text);
    action->setObjectName(key);
    // The shortcut is set before the tip because SetCardTip appends the action's shortcut to it.
    action->setShortcut(shortcut);
    SetCardTip(action, tip);
    // An empty image key leaves the action with no icon.
    if (!image.isEmpty())
        SetCardImage(action, image);
    return action;
}

CardButtons addCardButtons(QToolBar *toolbar, const CardTips &tips)
{
    CardButtons b;
    b.firstCard = addCardButton(toolbar, QStringLiteral("FirstCard"), QStringLiteral("First"), tips.first,
                                QStringLiteral("First"), Qt::ALT | Qt::Key_Home);
    b.previousCard = addCardButton(toolbar, QStringLiteral("PreviousCard"), QStringLiteral("Previous"), tips.previous,
                                   QStringLiteral("Previous"), Qt::CTRL | Qt::Key_PageUp);
    b.nextCard = addCardButton(toolbar, QStringLiteral("NextCard"), QStringLiteral("Next"), tips.next,
                               QStringLiteral("Next"), Qt::CTRL | Qt::Key_PageDown);
    b.lastCard = addCardButton(toolbar, QStringLiteral("LastCard"), QStringLiteral("Last"), tips.last,
                               QStringLiteral("Last"), Qt::ALT | Qt::Key_End);
    toolbar->addSeparator();
    b.newBlank = addCardButton(toolbar, QStringLiteral("NewBlank"), QStringLiteral("New Blank"), tips.newBlank,
                               QStringLiteral("NewBlank"), Qt::CTRL | Qt::Key_N);
    // Starts as New Copy with the viewing tip; CardModeButtons switches its image and tip to Trash
    // while a card is being changed.
    b.newCopyTrash = addCardButton(toolbar, QStringLiteral("NewCopy-Trash"), QStringLiteral("New Copy / Trash"),
                                   tips.newCopy, QStringLiteral("NewCopy"), Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    b.editSave = addCardButton(toolbar, QStringLiteral("Edit-Save"), QStringLiteral("Edit / Save"), tips.edit,
                               QStringLiteral("Edit"), Qt::CTRL | Qt::Key_S);
    return b;
}

QKeySequence cardViewKey()
{
    return QKeySequence(Qt::Key_F5);
}

CardStatus addCardStatusBar(QMainWindow *window)
{
    auto *bar = new QStatusBar;
    bar->setObjectName(QStringLiteral("StatusBar"));
    // The mode label starts with the viewing text, which matches CardModeButtons' starting mode;
    // the location label stays empty until the window fills it.
    CardStatus status{new QLabel(CardModeText(CardMode::Viewing)), new QLabel};
    status.mode->setObjectName(QStringLiteral("lblCardMode"));
    status.where->setObjectName(QStringLiteral("lblWhere"));
    bar->addWidget(status.mode);
    // Stretch 1 gives the location label the remaining width.
    bar->addWidget(status.where, 1);
    window->setStatusBar(bar);
    return status;
}

} // namespace snv::ui
