// The common error box shown when a handler catches an unexpected failure.
#pragma once

#include <QString>

namespace snv::app {

// The full text of the report, line by line as the box shows it.
QString errorReportText(const QString &area, qint64 number, const QString &description);
void ErrorReport(const QString &area, qint64 number, const QString &description);
// A failure the user can put right (a read-only file, a full disk, a missing program file): told
// in plain words under `title` (the program's title when empty), without the request to report it.
void ReportSetupProblem(const QString &text, const QString &title = {});

inline const QString ErrorReportTitle = QStringLiteral("Snapvale Error Reporting");

} // namespace snv::app
