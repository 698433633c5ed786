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
    const auto report = [&area](qint64 number, const QString &description, const QString &setupProblem) {
        if (setupProblem.isEmpty())
            ErrorReport(area, number, description);
        else
            ReportSetupProblem(setupProblem);
    };
    try {
        throw;
    } catch (const EngineError &e) {
        report(e.number(), e.description(), e.setupProblem());
    } catch (const SettingsError &e) {
        report(qint64(e.number()), e.description(), e.setupProblem());
    } catch (const std::exception &e) {
        ErrorReport(area, jet::Unspecified, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ErrorReport(area, jet::Unspecified, QStringLiteral("An unknown failure."));
    }
}

} // namespace snv::data
