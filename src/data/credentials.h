// The engine's account and database password: settings of the user, falling back on the
// program's Defaults.ini, never literals in code.
#pragma once

#include <QString>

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

// The key that scrambles PCF files when a data set has none of its own (settings "PCF",
// "Default Key", falling back on Defaults.ini).
QString defaultPcfKey();

inline const QString WorkspaceName = QStringLiteral("NewJetWorkspace");
inline const QString WorkgroupFileName = QStringLiteral("Snapvale.dat");

} // namespace snv::data
