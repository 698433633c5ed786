// The engine's account and database password: settings of the user, falling back on the
// program's Defaults.ini, never literals in code.
#pragma once

#include <QString>
#include <memory>

namespace snv::data {

struct Credentials {
    QString user;
    QString password;
    QString databasePassword;

    QString connectText() const; // "uid=...;pwd=..."
};

// Values from the settings store (section "Engine"), defaults from `defaultsFile`.
Credentials engineCredentials(const QString &defaultsFile);
// The program's credentials: defaults from Defaults.ini in the program folder.
Credentials engineCredentials();
// The values of `defaultsFile` alone, whatever the settings say: what the build puts into the
// program files must not depend on who builds them.
Credentials shippedCredentials(const QString &defaultsFile);

// The key that scrambles PCF files when a data set has none of its own (settings "PCF",
// "Default Key", falling back on Defaults.ini).
QString defaultPcfKey();

class Workspace;

inline const QString WorkspaceName = QStringLiteral("NewJetWorkspace");
inline const QString WorkgroupFileName = QStringLiteral("Snapvale.dat");

// The program's workspace: logged on with engineCredentials() against the workgroup file in
// the program folder. Throws EngineError as the Workspace constructor does.
std::unique_ptr<Workspace> LogOnWorkspace();

} // namespace snv::data
