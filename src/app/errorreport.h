// The common error box shown when a handler catches an unexpected failure.
#pragma once

#include <QString>

namespace snv {

// The full text of the report, line by line as the box shows it.
QString errorReportText(const QString &area, qint64 number, const QString &description);
void ErrorReport(const QString &area, qint64 number, const QString &description);

inline const QString ErrorReportTitle = QStringLiteral("Snapvale Error Reporting");

} // namespace snv
