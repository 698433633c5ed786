// Files that appear complete or not at all: written under a temporary name beside their final
// name, flushed to disk and renamed into place, the folder flushed after the rename.
#pragma once

#include <QString>

namespace snv::data {

// The temporary name a file is made under before it is renamed to `path`.
QString BuildingNameFor(const QString &path);
// Flushes a file's contents, or a folder's entries, to disk. Throws EngineError 3043.
void FlushToDisk(const QString &path);
// Renames `from` over `to` in one step and flushes the folder. Throws EngineError 3043.
void ReplaceFile(const QString &from, const QString &to);
// Removes a database file with the journal or log a process cut short may have left beside it
// (which would otherwise be played into the next file of that name). False when the file stays.
bool RemoveDatabaseFile(const QString &path);
// Removes the files that builds cut short left in `folder` (BuildingNameFor names) with their
// journals and logs.
void RemoveUnfinishedBuilds(const QString &folder);
// Copies `from` to `to` (replacing it) through BuildingNameFor(to); the copy is writable.
void CopyFileDurably(const QString &from, const QString &to);

} // namespace snv::data
