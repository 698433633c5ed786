/*
 * Runs a command and turns any exception it throws into a report to the user; ReportCurrentFailure
 * rethrows the exception in flight to sort it by type, so a setup problem gets plain words and
 * everything else the common error report.
 */
#include "reportfailures.h"

#include "app/errorreport.h"
#include "app/settings.h"
#include "engine/engineerror.h"

namespace snv::data {

bool ReportFailures(const QString &area, const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (...) {
        ReportCurrentFailure(area);
    }
    return false;
}

void ReportCurrentFailure(const QString &area)
{
    // A setup problem is put in plain words, titled with its area when the failure names one.
    const auto report = [](const QString &area, const QString &ownArea, qint64 number, const QString &description,
                           const QString &setupProblem) {
        if (setupProblem.isEmpty())
            app::ErrorReport(ownArea.isEmpty() ? area : ownArea, number, description);
        else
            app::ReportSetupProblem(setupProblem, ownArea);
    };
    try {
        // Rethrows the exception being handled so it can be matched by type; called outside a
        // catch block, this ends the program.
        throw;
    } catch (const EngineError &e) {
        report(area, e.area(), e.number(), e.description(), e.setupProblem());
    } catch (const app::SettingsError &e) {
        // A settings failure names no area of its own, so the caller's area titles it.
        report(area, {}, qint64(e.number()), e.description(), e.setupProblem());
    } catch (const std::exception &e) {
        app::ErrorReport(area, jet::Unspecified, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        app::ErrorReport(area, jet::Unspecified, QStringLiteral("An unknown failure."));
    }
}

} // namespace snv::data
