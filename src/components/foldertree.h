// The folder tree of the tool windows: file-system folders only, loaded as they are opened.
#pragma once

#include "foldertreemodel.h"

#include <QString>

class QTreeView;

namespace snv::components {

// Makes `tree` (objectName "tvFolder") show the folders of `folders` from its roots, names only.
void setUpFolderTree(QTreeView *tree, FolderTreeModel *folders);

// Where a folder tree starts: the user's Pictures folder when there is one, else home.
QString startFolder();
// Opens the tree at the home folder: home and Pictures expanded, home at the top of the view.
void openAtHome(QTreeView *tree, FolderTreeModel *folders);
// Opens the tree with `top` at the top of the view and `opened` expanded with the way to it.
void openAt(QTreeView *tree, FolderTreeModel *folders, const QString &top, const QString &opened);
// The folder itself when it exists, else its nearest existing parent; empty for a path that is
// not an absolute disk path (an image-store folder).
QString nearestExistingFolder(const QString &folder);

} // namespace snv::components
