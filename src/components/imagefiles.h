// Image files of a folder, and the folder and name texts stored for a file.
#pragma once

#include <QFileInfoList>
#include <QString>
#include <QStringList>

namespace snv::shell {

// The readable image files directly in `folder`, by name (case-insensitive).
QFileInfoList imageFilesIn(const QString &folder);
// A folder as stored with a file: native separators, no trailing separator (a root keeps its own).
QString storedFolderName(const QString &folder);
// The full path of `fileName` in `folder`.
QString joinPath(const QString &folder, const QString &fileName);
// Moves the file to the desktop's trash. False, with the reason in `failure`, when there is no
// trash to take it; the file then stays where it was.
bool moveToTrash(const QString &path, QString &failure);

} // namespace snv::shell
