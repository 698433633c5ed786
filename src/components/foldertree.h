// The folder tree of the tool windows: file-system folders only, loaded as they are opened.
#pragma once

#include <QString>

class QFileSystemModel;
class QTreeView;

namespace snv::shell {

// Makes `tree` (objectName "tvFolder") show the folders of `folders`, names only.
void setUpFolderTree(QTreeView *tree, QFileSystemModel *folders);

// Where a folder tree starts: the user's Pictures folder when there is one, else home.
QString startFolder();
// Opens the tree at the home folder: home and Pictures expanded, home at the top of the view.
// The rest of the file system stays reachable above it.
void openAtHome(QTreeView *tree, QFileSystemModel *folders);
// The folder itself when it exists, else its nearest existing parent; empty for a path that is
// not an absolute disk path (an image-store folder).
QString nearestExistingFolder(const QString &folder);

} // namespace snv::shell
