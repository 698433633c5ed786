/*
 * Builds the buttons and name lists of the library windows and applies their common window setup:
 * object name, title, remembered position and F1 help.
 */
#include "libraryui.h"

#include "ui/help.h"
#include "ui/windowplacement.h"

#include <QListWidget>
#include <QPushButton>

namespace snv::library {

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, const QString &toolTip)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    // Kept off auto-default so that a focused button does not take Enter meant for the list.
    button->setAutoDefault(false);
    return button;
}

QListWidget *makeNameList(QWidget *parent, const QString &name, const QString &accessibleName, bool sorted)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    // Extended selection lets several names be selected at once, which Merge needs.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A sorted list orders its rows by the items' operator<, which NameItem defines as a
    // comparison that ignores case.
    list->setSortingEnabled(sorted);
    // One line each: with tens of thousands of names, measuring every row would cost a second.
    list->setUniformItemSizes(true);
    list->setMinimumSize(180, 220);
    return list;
}

void setUpLibraryWindow(QWidget *window, const QString &name, const QString &caption, int dialogNumber, int helpContext)
{
    window->setObjectName(name);
    window->setWindowTitle(caption);
    // Only the window's position is remembered, under the given dialog number.
    ui::installWindowPlacement(window, dialogNumber, ui::Placement::Position);
    ui::installHelpKey(window, helpContext);
}

} // namespace snv::library
