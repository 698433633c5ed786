// The folder tree of the tool windows: file-system folders only, loaded as they are opened.
#pragma once

class QFileSystemModel;
class QTreeView;

namespace snv::shell {

// Makes `tree` (objectName "tvFolder") show the folders of `folders`, names only.
void setUpFolderTree(QTreeView *tree, QFileSystemModel *folders);

} // namespace snv::shell
