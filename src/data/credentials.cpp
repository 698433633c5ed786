#include "credentials.h"

#include "app/appcontext.h"
#include "app/settings.h"
#include "engine/workspace.h"

#include <QSettings>

namespace snv::data {

QString Credentials::connectText() const { return ConnectText{user, databasePassword}.toString(); }

Credentials engineCredentials(const QString &defaultsFile)
{
    const QSettings defaults(defaultsFile, QSettings::IniFormat);
    auto setting = [&](const QString &key) {
        const QString fallback = defaults.value(QStringLiteral("Engine/") + key).toString();
        return GetSetting(ctx().appTitle, QStringLiteral("Engine"), key, fallback);
    };
    return {setting(QStringLiteral("Workspace User")), setting(QStringLiteral("Workspace Password")),
            setting(QStringLiteral("Database Password"))};
}

Credentials engineCredentials()
{
    return engineCredentials(ctx().programFolder + QStringLiteral("Defaults.ini"));
}

} // namespace snv::data
