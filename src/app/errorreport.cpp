/*
 * Builds the text of the unexpected-failure report and shows it as a critical box with only OK,
 * through dialogs(). The same box shows a setup problem the user can put right, without the report
 * text. Both show functions swallow every exception, so a handler reporting a failure is never
 * interrupted by the report itself.
 */
#include "errorreport.h"

#include "appcontext.h"
#include "dialogs.h"

namespace snv::app {

QString errorReportText(const QString &area, qint64 number, const QString &description)
{
    const QString rule = QStringLiteral("---------------------------------------------");
    // Seven lines joined with CR LF: area, number and description, then the request to report
    // them, set between two rules.
    return QStringList{
        QStringLiteral("Area: ") + area,
        QStringLiteral("Number: ") + QString::number(number),
        QStringLiteral("Error: ") + description,
        rule,
        QStringLiteral("Please do not ignore this error."),
        rule,
        QStringLiteral("Please report the area, number and error above, with anything else you "
                       "think relevant, by e-mail to support@snapvale.org."),
    }
        .join(QStringLiteral("\r\n"));
}

void ErrorReport(const QString &area, qint64 number, const QString &description)
{
    try {
        // dialogs() throws logic_error when no implementation is set, and the catch below absorbs
        // that too.
        dialogs().message({.title = ErrorReportTitle,
                           .text = errorReportText(area, number, description),
                           .icon = Icon::Critical,
                           .buttons = Buttons::Ok});
    } catch (...) {
        // The report is the last resort of every handler: it never fails visibly.
    }
}

void ReportSetupProblem(const QString &text, const QString &title)
{
    try {
        // An empty title falls back to the application title held in the shared context.
        dialogs().message({.title = title.isEmpty() ? ctx().appTitle : title,
                           .text = text,
                           .icon = Icon::Critical,
                           .buttons = Buttons::Ok});
    } catch (...) {
        // As the error report: the last resort never fails visibly.
    }
}

} // namespace snv::app
