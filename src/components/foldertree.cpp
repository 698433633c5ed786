// Folder tree set-up shared by the image explorer and the new-photo search.
#include "foldertree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QStandardPaths>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

namespace snv::components {

void setUpFolderTree(QTreeView *tree, FolderTreeModel *folders)
{
    tree->setObjectName(QStringLiteral("tvFolder"));
    tree->setAccessibleName(QTreeView::tr("Folders"));
    tree->setModel(folders);
    // The tree starts at the file system's root; which folders appear under it is decided by the
    // model's filter.
    tree->setRootIndex(folders->topIndex());
    // Column 0 holds the name; the file-system model's other columns (size, type, date) are
    // hidden.
    for (int column = 1; column < folders->columnCount(); ++column)
        tree->hideColumn(column);
    tree->header()->hide();
}

QString startFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // A Pictures location that is configured but not created falls back to home.
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

void openAtHome(QTreeView *tree, FolderTreeModel *folders)
{
    openAt(tree, folders, folders->home(), startFolder());
}

void openAt(QTreeView *tree, FolderTreeModel *folders, const QString &top, const QString &opened)
{
    // The lambda keeps copies of both paths and runs again later, looking both folders up anew
    // each time; it does nothing until both are read.
    const auto reveal = [tree, folders, top, opened] {
        const QModelIndex shown = folders->index(top);
        const QModelIndex open = folders->index(opened);
        if (!shown.isValid() || !open.isValid())
            return;
        for (QModelIndex up = open; up.isValid(); up = up.parent())
            tree->expand(up);
        // Scrolling to `top` first pins it at the top; the second scroll then moves only as far as
        // needed to show `opened`.
        tree->scrollTo(shown, QAbstractItemView::PositionAtTop);
        tree->scrollTo(open);
    };
    reveal();
    // Folders are read and sorted in the background, moving the folder down as its neighbours
    // come in: it is put back in view after each batch, for as long as the first reading takes.
    auto *settle = new QTimer(tree);
    settle->setSingleShot(true);
    settle->setInterval(50);
    QObject::connect(settle, &QTimer::timeout, tree, reveal);
    // Each notice restarts the 50 ms wait, so a burst of batches leads to one reveal after it
    // ends.
    const auto again = [settle] { settle->start(); };
    const QList<QMetaObject::Connection> watches{
        QObject::connect(folders->files(), &QFileSystemModel::directoryLoaded, settle, again),
        QObject::connect(folders, &QAbstractItemModel::rowsInserted, settle, again),
        QObject::connect(folders, &QAbstractItemModel::layoutChanged, settle, again),
    };
    // After 3 seconds the watches are dropped and the timer deleted, so the view stops being
    // pulled back even if reading goes on.
    QTimer::singleShot(3000, settle, [settle, watches] {
        for (const QMetaObject::Connection &watch : watches)
            QObject::disconnect(watch);
        settle->deleteLater();
    });
}

QString nearestExistingFolder(const QString &folder)
{
    // Backslashes become slashes and "." and ".." are resolved before the walk.
    QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    // An empty or relative path gives an empty result.
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    // Walks up one level at a time: "/home/ann/Pictures/old/trip" with only "/home/ann/Pictures"
    // present gives that folder.
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        // A path that is its own parent is a root; stopping there keeps the loop from running
        // forever when even the root is not a folder.
        if (parent == path)
            return {};
        path = parent;
    }
    return path;
}

} // namespace snv::components
