// File-name helpers shared by every window. Disk paths use the native separator, while virtual
// image-store paths ("@:\Home\...") keep backslashes on every platform, so both count as
// separators when a path is taken apart.
#pragma once

#include <QFile>
#include <QString>
#include <memory>

namespace snv::app {

// True when `path` names an existing file; any lookup failure counts as false.
bool FileExists(const QString &path);
// `folder` + separator + `name`, never doubling the separator. Backslash for virtual "@:" folders
// and folders already written with backslashes, otherwise '/'.
QString JoinPath(const QString &folder, const QString &name);
// Everything before the last separator; `path` unchanged when it has none.
QString FolderOf(const QString &path);
// Everything after the last separator; `path` unchanged when it has none.
QString FileNameOf(const QString &path);
// Everything before the last "." of the file name; `name` unchanged when it has none.
QString NameWithoutExtension(const QString &name);
// Everything after the last "." of the file name; empty text when it has none.
QString ExtensionOf(const QString &name);

// `path` opened for reading when it names a regular file (links followed); null for anything
// else. A FIFO or device named by a card is refused at once instead of blocking the reader.
std::unique_ptr<QFile> OpenRegularFile(const QString &path);

// True for a folder of the internal image store ("@:\Home...").
bool IsVirtualFolder(const QString &folder);
// How names in `folder` compare: by the platform's file-name rule for a disk folder (exactly on
// Linux, where a.jpg and a.JPG are two files; without regard to case on Windows and macOS), and
// without regard to case for a folder of the internal image store.
Qt::CaseSensitivity PathCase(const QString &folder);
// True when two image locations (folder and file name) name the same file by that rule.
bool SameImagePath(const QString &folderA, const QString &fileA, const QString &folderB, const QString &fileB);
// `folder` ending in a separator (a folder as DataPath holds it).
QString WithTrailingSeparator(const QString &folder);

} // namespace snv::app
