/*
 * Turns SQLite result codes into EngineError exceptions carrying a Jet-style number, a description
 * and, for a full disk or a read-only file or folder, a plain-words setup problem. throwSqlite is
 * the entry point: it takes the message from the connection when one is given, picks the number
 * with jetNumberFor from the primary code and that message, and builds the setup problem from the
 * connection's main file. The cannotWrite helpers give the sentences shown to the user.
 */
#include "engineerror.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace snv::data {

// The description also becomes what() through runtime_error; the area stays empty until inArea
// sets it.
EngineError::EngineError(int number, const QString &description, const QString &setupProblem)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description),
      m_setupProblem(setupProblem)
{}

QString cannotWriteTo(const QString &file, const QString &why)
{
    // An empty name, as when there is no connection or no main file name, gives the general
    // sentence with no quoted path.
    if (file.isEmpty())
        return QStringLiteral("Snapvale cannot write its files: %1.").arg(why);
    return QStringLiteral("Snapvale cannot write to '%1': %2.").arg(file, why);
}

QString cannotWriteReadOnly(const QString &file)
{
    const QFileInfo info(file);
    // A writable file in a read-only folder is still blamed on the folder, since the journal has
    // to be created beside the file.
    if (!file.isEmpty() && !QFileInfo(info.absolutePath()).isWritable())
        return cannotWriteTo(info.absolutePath(), QStringLiteral("the folder is read-only"));
    return cannotWriteTo(file, QStringLiteral("the file is read-only"));
}

QString programFileMissing(const QString &path)
{
    const QFileInfo file(path);
    return QStringLiteral("The program file %1 is missing from '%2'.").arg(file.fileName(), file.absolutePath());
}

namespace {
// Only a full disk and a read-only file or folder yield a setup problem; every other code gives an
// empty string.
QString setupProblemOf(int resultCode, sqlite3 *db)
{
    const char *name = db ? sqlite3_db_filename(db, "main") : nullptr;
    const QString file = name ? QString::fromUtf8(name) : QString();
    // Extended result codes keep the primary code in the low byte, so SQLITE_READONLY_DIRECTORY
    // lands here as SQLITE_READONLY.
    switch (resultCode & 0xff) {
    case SQLITE_FULL:
        return cannotWriteTo(file, QStringLiteral("the disk is full"));
    case SQLITE_READONLY:
        if (db && sqlite3_extended_errcode(db) == SQLITE_READONLY_DIRECTORY)
            return cannotWriteTo(QFileInfo(file).absolutePath(), QStringLiteral("the folder is read-only"));
        return cannotWriteReadOnly(file);
    default:
        return {};
    }
}
} // namespace

int jetNumberFor(int resultCode, const QString &sqliteMessage)
{
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return jet::AlreadyOpenExclusive;
    case SQLITE_CANTOPEN:
        return jet::CannotOpen;
    case SQLITE_NOTADB:
        return jet::UnrecognizedFormat;
    case SQLITE_CORRUPT:
        return jet::Corrupt;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return jet::ReadOnly;
    case SQLITE_FULL:
        return jet::DiskFull;
    case SQLITE_IOERR:
        return jet::DiskIo;
    case SQLITE_CONSTRAINT:
        // Any constraint failure whose message contains "CHECK" becomes ZeroLengthNotAllowed; all
        // other constraint failures become DuplicateValue.
        return sqliteMessage.contains(QLatin1String("CHECK")) ? jet::ZeroLengthNotAllowed : jet::DuplicateValue;
    // Generic errors are told apart only by the start of the message; any other text counts as a
    // syntax error.
    case SQLITE_ERROR:
        if (sqliteMessage.startsWith(QLatin1String("no such table")))
            return jet::InputTableMissing;
        if (sqliteMessage.startsWith(QLatin1String("no such column")))
            return jet::ItemNotFound;
        return jet::SyntaxError;
    default:
        return jet::Unspecified;
    }
}

void throwSqlite(int resultCode, sqlite3 *db, const QString &context)
{
    // Without a connection, only the generic text for the code is available.
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(resultCode));
    // For example, "no such table: x" with the context "SELECT * FROM x" becomes "no such table: x
    // (SELECT * FROM x)".
    const QString description =
        context.isEmpty() ? message : message + QStringLiteral(" (") + context + QLatin1Char(')');
    // The number is chosen from the raw message, before the context is added, so the prefix tests
    // in jetNumberFor see the SQLite text unchanged.
    throw EngineError(jetNumberFor(resultCode, message), description, setupProblemOf(resultCode, db));
}

} // namespace snv::data
