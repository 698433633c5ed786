/*
 * Keeps the single AppContext in a function-local holder, so ctx() always reaches whichever
 * instance is current, and works out the folders that depend on it. resetContext replaces the
 * instance, so a reference kept from an earlier ctx() call must not be used after a reset.
 */
#include "appcontext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace snv::app {

namespace {
std::unique_ptr<AppContext> &holder()
{
    static std::unique_ptr<AppContext> context = std::make_unique<AppContext>();
    return context;
}
} // namespace

AppContext &ctx()
{
    return *holder();
}

void EndProgram(int exitCode)
{
    // The flag is set before the hook runs, so a replacement endProgram that returns leaves the
    // context marked as ending.
    ctx().ending = true;
    ctx().endProgram(exitCode);
}

void resetContext()
{
    holder() = std::make_unique<AppContext>();
}

QString UserDataFolder()
{
    // Built once and cached in the context; after a reset it is built again from the appTitle of
    // that time, for example the generic data folder followed by "Snapvale/".
    if (ctx().userDataFolder.isEmpty())
        ctx().userDataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
            + ctx().appTitle + QLatin1Char('/');
    return ctx().userDataFolder;
}

QString locateProgramFolder()
{
    const QDir exeDir(QCoreApplication::applicationDirPath());
    // The folder next to the build's bin/ is tried first, then share/snapvale beside the
    // executable; a candidate counts only if it holds Template.cfg, and otherwise the executable's
    // own folder is used. Every result ends in '/'.
    for (const QString &relative : {QStringLiteral("../share/snapvale"), QStringLiteral("share/snapvale")}) {
        const QString candidate = exeDir.absoluteFilePath(relative);
        if (QFileInfo::exists(candidate + QStringLiteral("/Template.cfg")))
            return QDir(candidate).absolutePath() + QLatin1Char('/');
    }
    return exeDir.absolutePath() + QLatin1Char('/');
}

} // namespace snv::app
