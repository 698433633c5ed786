// Which windows are loaded, asked by their design name (the objectName of a top-level widget).
#pragma once

#include <QString>

namespace snv {

// True when a top-level widget named exactly `windowName` exists and is not closing for good
// (closed with WA_DeleteOnClose and only waiting for its deletion).
bool IsWindowLoaded(const QString &windowName);
// Starts watching windows close (needs the QApplication) and points ctx().isWindowLoaded at
// IsWindowLoaded so that Core-only code can ask too.
void installWindowRegistry();

} // namespace snv
