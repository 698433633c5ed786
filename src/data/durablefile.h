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
// Copies `from` to `to` (replacing it) through BuildingNameFor(to); the copy is writable.
void CopyFileDurably(const QString &from, const QString &to);

} // namespace snv::data
