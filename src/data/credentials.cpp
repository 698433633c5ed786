/*
 * Builds the engine's account and database password from the user's settings, falling back key by
 * key on a defaults ini file. engineCredentials and defaultPcfKey read through settingWithDefault,
 * which prefers the user's own value and opens the defaults file only when that value is empty;
 * shippedCredentials reads the defaults file alone. LogOnWorkspace logs on with the program's
 * credentials against the workgroup file in the program folder.
 */
#include "credentials.h"

#include "app/appcontext.h"
#include "app/settings.h"
#include "engine/engineerror.h"
#include "engine/workspace.h"

#include <QFileInfo>
#include <QSettings>
#include <functional>

namespace snv::data {

QString Credentials::connectText() const
{
    return ConnectText{user, databasePassword}.toString();
}

namespace {
QString shippedValue(const QString &defaultsFile, const QString &section, const QString &key)
{
    const QSettings defaults(defaultsFile, QSettings::IniFormat);
    return defaults.value(section + QLatin1Char('/') + key).toString();
}

// A user setting, falling back on the program's defaults file, which must then be there.
QString settingWithDefault(const QString &defaultsFile, const QString &section, const QString &key)
{
    const QString own = app::GetSetting(app::ctx().appTitle, section, key);
    if (!own.isEmpty())
        return own;
    // The defaults file is checked only when the user's value is empty, so a missing file is
    // noticed only for a key that needs it; it is then reported as a setup problem instead of
    // giving empty text.
    if (!QFileInfo(defaultsFile).isFile())
        throw EngineError(jet::WorkgroupMissing, QStringLiteral("The program file '%1' is missing.").arg(defaultsFile),
                          programFileMissing(defaultsFile));
    return shippedValue(defaultsFile, section, key);
}

const QString EngineSection = QStringLiteral("Engine");

// The keys are read in the field order of Credentials: user, then workspace password, then
// database password.
Credentials readCredentials(const std::function<QString(const QString &key)> &value)
{
    return {value(QStringLiteral("Workspace User")), value(QStringLiteral("Workspace Password")),
            value(QStringLiteral("Database Password"))};
}
} // namespace

Credentials engineCredentials(const QString &defaultsFile)
{
    return readCredentials([&](const QString &key) { return settingWithDefault(defaultsFile, EngineSection, key); });
}

Credentials shippedCredentials(const QString &defaultsFile)
{
    return readCredentials([&](const QString &key) { return shippedValue(defaultsFile, EngineSection, key); });
}

QString defaultPcfKey()
{
    return settingWithDefault(app::ctx().programFolder + QStringLiteral("Defaults.ini"), QStringLiteral("PCF"),
                              QStringLiteral("Default Key"));
}

Credentials engineCredentials()
{
    return engineCredentials(app::ctx().programFolder + QStringLiteral("Defaults.ini"));
}

std::unique_ptr<Workspace> LogOnWorkspace()
{
    const Credentials c = engineCredentials();
    return std::make_unique<Workspace>(WorkspaceName, c.user, c.password, app::ctx().programFolder + WorkgroupFileName);
}

} // namespace snv::data
