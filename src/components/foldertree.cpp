// Folder tree set-up shared by the image explorer and the new-photo search.
#include "foldertree.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

namespace snv::shell {

void setUpFolderTree(QTreeView *tree, QFileSystemModel *folders)
{
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders->setReadOnly(true);
    tree->setObjectName(QStringLiteral("tvFolder"));
    tree->setAccessibleName(QTreeView::tr("Folders"));
    tree->setModel(folders);
    for (int column = 1; column < folders->columnCount(); ++column)
        tree->hideColumn(column);
    tree->header()->hide();
}

} // namespace snv::shell
