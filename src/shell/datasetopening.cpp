/*
 * Opens the data-set file and sorts an engine failure into three outcomes: a quiet false, a
 * Loading Error message that ends the program, or a reported failure after which the caller goes
 * on without a data set.
 */
#include "datasetopening.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "data/dataset.h"
#include "data/engine/engineerror.h"
#include "data/reportfailures.h"

namespace snv::shell {

namespace {

QString loadingMessage(const data::EngineError &e)
{
    const QString cr(QLatin1Char('\r'));
    const QString number = QStringLiteral("Error No.: ") + QString::number(e.number());
    if (e.number() == data::jet::FileNotFound)
        return QStringLiteral("Snapvale data file is not found.") + cr + number;
    return QStringLiteral("Snapvale data file already open.") + cr
        + QStringLiteral("Possible cause: You may already have a copy of Snapvale running.") + cr + number;
}

} // namespace

bool OpenDataSet(bool quietWhenMissing)
{
    try {
        data::OpenDataSetFile();
        return true;
    } catch (const data::EngineError &e) {
        // FileNotFound counts as a missing file only when the error carries no setup problem; with
        // one, it is reported like any other failure. The not-found and already-open messages both
        // end with the error number.
        const bool missing = e.number() == data::jet::FileNotFound && e.setupProblem().isEmpty();
        if (missing && quietWhenMissing)
            return false;
        if (missing || e.number() == data::jet::AlreadyOpenExclusive) {
            app::dialogs().message(
                {QStringLiteral("Loading Error"), loadingMessage(e), app::Icon::None, app::Buttons::Ok, {}});
            app::EndProgram(1);
            return false;
        }
        data::ReportCurrentFailure(data::OpenConnectionArea);
    } catch (...) {
        // Settings failures and any other: reported, and the caller goes on without a data set.
        data::ReportCurrentFailure(data::OpenConnectionArea);
    }
    return false;
}

} // namespace snv::shell
