// Folder tree set-up shared by the image explorer and the new-photo search.
#include "foldertree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QStandardPaths>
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

QString startFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

void openAtHome(QTreeView *tree, QFileSystemModel *folders)
{
    const QModelIndex home = folders->index(QDir::homePath());
    if (!home.isValid())
        return;
    for (QModelIndex up = home; up.isValid(); up = up.parent())
        tree->expand(up);
    const QModelIndex pictures = folders->index(startFolder());
    if (pictures.isValid())
        tree->expand(pictures);
    tree->scrollTo(home, QAbstractItemView::PositionAtTop);
}

QString nearestExistingFolder(const QString &folder)
{
    QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return {};
        path = parent;
    }
    return path;
}

} // namespace snv::shell
