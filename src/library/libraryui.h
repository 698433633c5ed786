// Small builders shared by the two library windows.
#pragma once

#include <QString>

class QListWidget;
class QPushButton;
class QWidget;

namespace snv::library {

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, const QString &toolTip = {});
// A list of names with extended selection; `sorted` keeps it alphabetical, ignoring case.
QListWidget *makeNameList(QWidget *parent, const QString &name, const QString &accessibleName, bool sorted);
// Placement under "Dialog\D<dialogNumber>" and F1 help.
void setUpLibraryWindow(QWidget *window, const QString &name, const QString &caption, int dialogNumber,
                        int helpContext);

} // namespace snv::library
