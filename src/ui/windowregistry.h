// Which windows are loaded, asked by their design name (the objectName of a top-level widget).
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace snv::ui {

// True when a top-level widget named exactly `windowName` exists and is not closing for good
// (closed with WA_DeleteOnClose and only waiting for its deletion).
bool IsWindowLoaded(const QString &windowName);
// The top-level windows now shown, the last opened first (a window shown again counts as opened
// then). Windows shown before the registry was installed come last.
QList<QWidget *> WindowsLastOpenedFirst();
// Starts watching windows open and close (needs the QApplication) and points ctx().isWindowLoaded at
// IsWindowLoaded so that Core-only code can ask too.
void installWindowRegistry();

} // namespace snv::ui
