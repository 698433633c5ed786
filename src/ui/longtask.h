// Long work with a progress line and Cancel (the window "dlgProgress"). The event loop runs
// meanwhile, so every window repaints and moves; what the user types or clicks reaches only the
// progress window, so nothing else changes the catalogue under the work. The caller applies the
// result once the work is done.
#pragma once

#include "app/taskcontrol.h"

#include <QString>
#include <functional>

class QWidget;

namespace snv::ui {

// Runs `work` on a worker thread. True when it finished, false when the user cancelled it; a
// failure of the work is thrown again here, on the interface thread.
bool RunOffThread(QWidget *owner, const QString &title, const QString &text,
                  const std::function<void(app::TaskControl &)> &work);

// For work that must stay on the interface thread (writes through the data set's connection):
// `slice` runs again and again, events answered between runs, until it returns true. Each run
// should take a few tens of milliseconds at most.
bool RunInSlices(QWidget *owner, const QString &title, const QString &text,
                 const std::function<bool(app::TaskControl &)> &slice);

} // namespace snv::ui
