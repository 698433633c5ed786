// Engine failures carry a Jet-style number and description; callers tell conditions apart by
// number (3024 file not found, 3356 opened exclusively elsewhere) as the windows expect.
#pragma once

#include <QString>
#include <stdexcept>

struct sqlite3;

namespace snv::data {

namespace jet {
constexpr int UpdateWithoutEdit = 3020;
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateValue = 3022;
constexpr int FileNotFound = 3024;
constexpr int DiskFull = 3026;
constexpr int ReadOnly = 3027;
constexpr int WorkgroupMissing = 3028;
constexpr int InvalidAccount = 3029;
constexpr int InvalidPassword = 3031;
constexpr int DiskIo = 3043;
constexpr int CannotOpen = 3051;
constexpr int Corrupt = 3049;
constexpr int NoCurrentIndex = 3019;
constexpr int InputTableMissing = 3078;
constexpr int SyntaxError = 3075;
constexpr int CharactersAfterEnd = 3142;
constexpr int RecordDeleted = 3167;
constexpr int ItemNotFound = 3265;
constexpr int ZeroLengthNotAllowed = 3315;
constexpr int UnrecognizedFormat = 3343;
constexpr int AlreadyOpenExclusive = 3356;
constexpr int NotUpdatable = 3027;
constexpr int InvalidArgument = 3001;
constexpr int Unspecified = 3000;
} // namespace jet

class EngineError : public std::runtime_error {
public:
    EngineError(int number, const QString &description, const QString &setupProblem = {});
    int number() const { return m_number; }
    QString description() const { return m_description; }
    // Set when the user can put the failure right (a read-only file, a full disk, a missing
    // program file, a file that is not a data set): what is wrong, in plain words, with the file.
    QString setupProblem() const { return m_setupProblem; }
    // Where the failure happened, for the error report (and the title of a setup problem), when
    // the code that raised it knows better than the command that reports it.
    QString area() const { return m_area; }
    EngineError &inArea(const QString &area)
    {
        m_area = area;
        return *this;
    }

private:
    int m_number;
    QString m_description;
    QString m_setupProblem;
    QString m_area;
};

// The plain words for a file Snapvale cannot write to: "Snapvale cannot write to '<file>': <why>."
QString cannotWriteTo(const QString &file, const QString &why);
// The plain words for a file that cannot be written because it, or the folder it is in (where
// its journal goes), is read-only.
QString cannotWriteReadOnly(const QString &file);
// The plain words for a missing file of the program folder.
QString programFileMissing(const QString &path);

// The one place where SQLite result codes become engine errors. `context` names the file or
// statement involved and goes into the description; a full or read-only disk is named as the
// setup problem of the connection's file.
[[noreturn]] void throwSqlite(int resultCode, sqlite3 *db, const QString &context = {});
int jetNumberFor(int resultCode, const QString &sqliteMessage);

} // namespace snv::data
