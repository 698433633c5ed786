// The engine's workspace: a logged-on user (checked against the workgroup file) through which
// database files are opened with a connect text carrying the database password.
#pragma once

#include "database.h"

#include <QString>
#include <memory>

namespace snv::data {

struct ConnectText {
    QString user;
    QString password;
    static ConnectText parse(const QString &text); // "uid=...;pwd=..."
    QString toString() const;
};

class Workspace {
public:
    // Throws 3028 when the workgroup file is missing or unreadable, 3029 when the account does
    // not match it.
    Workspace(const QString &name, const QString &user, const QString &password, const QString &workgroupFile);

    QString name() const { return m_name; }
    QString user() const { return m_user; }

    // Throws 3024 for a missing file, 3356 when another process holds it exclusively, 3031 for a
    // wrong database password.
    std::unique_ptr<Database> openDatabase(const QString &path, const OpenOptions &options, const QString &connect);

    // Compacts `source` into `target` (which must not exist) and checks the copy's integrity.
    void compactDatabase(const QString &source, const QString &target, const QString &connect);

    // Making the engine's own files (the build's template tool and tests).
    static void createWorkgroupFile(const QString &path, const QString &user, const QString &password);
    static void setDatabasePassword(Database &db, const QString &password);
    // Gives `to` the database password `from` has (a file rebuilt from another).
    static void copyDatabasePassword(Database &from, Database &to);

private:
    QString m_name;
    QString m_user;
};

} // namespace snv::data
