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
    } catch (const EngineError &e) {
        ErrorReport(area, e.number(), e.description());
    } catch (const SettingsError &e) {
        ErrorReport(area, qint64(e.number()), e.description());
    } catch (const std::exception &e) {
        ErrorReport(area, jet::Unspecified, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace snv::data
