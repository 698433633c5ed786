// Event handlers run their work through ReportFailures, so that a failure of any kind is shown
// to the user instead of reaching the event loop.
#pragma once

#include <QString>
#include <functional>

namespace snv::data {

// Runs `command`; a failure is reported under `area`. Returns true when it ran cleanly.
bool ReportFailures(const QString &area, const std::function<void()> &command);

// Reports the failure being handled (call it from a catch block): a setup problem the user can
// put right in plain words, any other failure in the common error report under `area`.
void ReportCurrentFailure(const QString &area);

} // namespace snv::data
