/*
 * Checks a user against a workgroup file when a Workspace is built, then opens database files for
 * that user. Before opening, openDatabase refuses a different uid and, for an existing file with a
 * log beside it, a file that is not a Snapvale database. The check passed to Database then wants
 * the meta table and a password matching the stored hash. compactDatabase goes through
 * openDatabase, and the static helpers write the workgroup's Accounts row or the password hash
 * kept under DatabasePasswordKey.
 */
#include "workspace.h"

#include "app/passwordhash.h"
#include "engineerror.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace snv::data {

namespace {
// Meta key whose value is the hash of the database password; empty means the file has none.
const QString DatabasePasswordKey = QStringLiteral("DatabasePassword");

[[noreturn]] void invalidAccount()
{
    throw EngineError(jet::InvalidAccount, QStringLiteral("Not a valid account name or password."));
}
// True when `path` has a write-ahead log or a journal beside it, which the first read of the
// file would play into it.
bool logBeside(const QString &path)
{
    // QFileInfo gives size 0 for a missing file, so an absent or empty log counts as no log.
    for (const char *suffix : {"-wal", "-journal"})
        if (QFileInfo(path + QLatin1String(suffix)).size() > 0)
            return true;
    return false;
}

// Refuses a file that is not ours before its log is touched: the file is read as it lies on disk,
// without its log, through an immutable read-only open that changes nothing. A file whose
// schema cannot be read that way (ours in the middle of a checkpoint, say) is left to the
// ordinary open.
void refuseForeignWithLog(const QString &path)
{
    if (!logBeside(path))
        return;
    // With immutable=1 SQLite treats the file as unchanging and neither reads nor replays its log,
    // so this probe writes nothing.
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt *query = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &query,
                                nullptr);
    // Starts as ours: only a successful count of 0 or a NOTADB result marks the file foreign. Any
    // other failure leaves the decision to the ordinary open.
    bool ours = true;
    if (rc == SQLITE_OK) {
        const QByteArray meta = Database::metaTable().toUtf8();
        sqlite3_bind_text(query, 1, meta.constData(), int(meta.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(query);
        ours = rc != SQLITE_ROW || sqlite3_column_int(query, 0) > 0;
    }
    // rc may come from open, prepare or step; masking with 0xff turns an extended code into its
    // primary code before the comparison.
    if ((rc & 0xff) == SQLITE_NOTADB)
        ours = false;
    sqlite3_finalize(query);
    sqlite3_close_v2(db);
    if (!ours)
        throw EngineError(jet::UnrecognizedFormat, QStringLiteral("'%1' is not a Snapvale database.").arg(path));
}

} // namespace

ConnectText ConnectText::parse(const QString &text)
{
    ConnectText c;
    // Keys are trimmed and case-insensitive, but values are kept as written. A part without '=' is
    // skipped, and a repeated key overwrites the earlier one: " UID=ann;pwd= x;uid=bo" gives user
    // "bo" and password " x".
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1);
        if (key == QLatin1String("uid"))
            c.user = value;
        else if (key == QLatin1String("pwd"))
            c.password = value;
    }
    return c;
}

QString ConnectText::toString() const
{
    return QStringLiteral("uid=%1;pwd=%2").arg(user, password);
}

Workspace::Workspace(const QString &name, const QString &user, const QString &password, const QString &workgroupFile)
    : m_name(name), m_user(user)
{
    if (!QFileInfo(workgroupFile).isFile())
        throw EngineError(jet::WorkgroupMissing,
                          QStringLiteral("The workgroup information file '%1' is missing.").arg(workgroupFile),
                          programFileMissing(workgroupFile));
    try {
        Database workgroup(workgroupFile, {false, true, false});
        const QVariant hash =
            workgroup.scalar(QStringLiteral("SELECT PasswordHash FROM Accounts WHERE Name = ?1"), {user});
        // An unknown account reads as a null hash and gets the same error as a wrong password.
        if (hash.isNull() || !app::verifyPassword(hash.toString(), password))
            invalidAccount();
    } catch (const EngineError &e) {
        // Only the account error passes through unchanged. Any other engine error is reported as
        // WorkgroupMissing, with its description added.
        if (e.number() == jet::InvalidAccount)
            throw;
        throw EngineError(jet::WorkgroupMissing,
                          QStringLiteral("The workgroup information file '%1' cannot be read: %2")
                              .arg(workgroupFile, e.description()));
    }
}

std::unique_ptr<Database> Workspace::openDatabase(const QString &path, const OpenOptions &options,
                                                  const QString &connect)
{
    const ConnectText c = ConnectText::parse(connect);
    // An empty uid is accepted; only a different user is refused.
    if (!c.user.isEmpty() && c.user != m_user)
        invalidAccount();
    // Only a file of ours with the right password is changed in any way by opening it.
    if (!options.create)
        refuseForeignWithLog(path);
    return std::make_unique<Database>(path, options, [&](Database &db) {
        // A file being created skips the meta-table test, since it has no table yet.
        if (!options.create && !db.hasTable(Database::metaTable()))
            throw EngineError(jet::UnrecognizedFormat, QStringLiteral("'%1' is not a Snapvale database.").arg(path));
        const QString stored = db.metaValue(DatabasePasswordKey);
        // An empty stored value means the file has no password, so any connect password is
        // accepted.
        if (!stored.isEmpty() && !app::verifyPassword(stored, c.password))
            throw EngineError(
                jet::InvalidPassword, QStringLiteral("Not a valid password."),
                QStringLiteral("'%1' is protected by another database password than the one Snapvale is set to use "
                               "(\"Database Password\" in section Engine of its settings). Set the password the file "
                               "was made with, or use another file.")
                    .arg(path));
    });
}

void Workspace::compactDatabase(const QString &source, const QString &target, const QString &connect)
{
    // The target must not exist beforehand, so an existing file is never overwritten.
    if (QFileInfo::exists(target))
        throw EngineError(jet::InvalidArgument, QStringLiteral("Database '%1' already exists.").arg(target));
    {
        auto db = openDatabase(source, {true, false, false}, connect);
        db->execute(QStringLiteral("VACUUM INTO ?1"), {target});
    }
    Database copy(target, OpenOptions{false, false, false});
    // Sets the copy to journal mode DELETE before its integrity check.
    copy.scalar(QStringLiteral("PRAGMA journal_mode = DELETE"));
    const QString check = copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    copy.close();
    // integrity_check answers "ok" for a sound file, so any other text is reported in the error.
    if (check != QLatin1String("ok"))
        throw EngineError(jet::Corrupt,
                          QStringLiteral("The compacted copy '%1' failed its integrity check: %2").arg(target, check));
}

void Workspace::createWorkgroupFile(const QString &path, const QString &user, const QString &password)
{
    // Any earlier file at the path is removed, so the Accounts table is always made fresh.
    QFile::remove(path);
    Database db(path, {false, false, true});
    db.execute(QStringLiteral("CREATE TABLE Accounts (Name TEXT PRIMARY KEY, PasswordHash TEXT NOT NULL)"));
    db.execute(QStringLiteral("INSERT INTO Accounts (Name, PasswordHash) VALUES (?1, ?2)"),
               {user, app::hashPassword(password, app::HashCost::Light)});
}

void Workspace::setDatabasePassword(Database &db, const QString &password)
{
    // An empty password stores an empty value, which openDatabase reads as no password.
    db.setMetaValue(DatabasePasswordKey,
                    password.isEmpty() ? QString() : app::hashPassword(password, app::HashCost::Light));
}

void Workspace::copyDatabasePassword(Database &from, Database &to)
{
    const QString hash = from.metaValue(DatabasePasswordKey);
    // An empty hash leaves `to` unchanged rather than clearing a password it already has.
    if (!hash.isEmpty())
        to.setMetaValue(DatabasePasswordKey, hash);
}

} // namespace snv::data
