// Event handlers run their work through ReportFailures, so that an engine or settings failure
// is shown in the common error report instead of reaching the event loop.
#pragma once

#include <QString>
#include <functional>

namespace snv::data {

// Runs `command`; a failure is reported under `area`. Returns true when it ran cleanly.
bool ReportFailures(const QString &area, const std::function<void()> &command);

} // namespace snv::data
