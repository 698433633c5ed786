// Folder tree set-up shared by the image explorer and the new-photo search.
#include "foldertree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QStandardPaths>
#include <QHeaderView>
#include <QTimer>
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
    const QString home = QDir::homePath();
    const auto reveal = [tree, folders, home] {
        const QModelIndex index = folders->index(home);
        if (!index.isValid())
            return;
        for (QModelIndex up = index; up.isValid(); up = up.parent())
            tree->expand(up);
        const QModelIndex pictures = folders->index(startFolder());
        if (pictures.isValid())
            tree->expand(pictures);
        tree->scrollTo(index, QAbstractItemView::PositionAtTop);
    };
    reveal();
    // Folders are read and sorted in the background, moving home down as its neighbours come in:
    // home is put back in view after each batch, for as long as the first reading takes.
    auto *settle = new QTimer(tree);
    settle->setSingleShot(true);
    settle->setInterval(50);
    QObject::connect(settle, &QTimer::timeout, tree, reveal);
    const auto again = [settle] { settle->start(); };
    const QList<QMetaObject::Connection> watches{
        QObject::connect(folders, &QFileSystemModel::directoryLoaded, settle, again),
        QObject::connect(folders, &QAbstractItemModel::rowsInserted, settle, again),
        QObject::connect(folders, &QAbstractItemModel::layoutChanged, settle, again),
    };
    QTimer::singleShot(3000, settle, [settle, watches] {
        for (const QMetaObject::Connection &watch : watches)
            QObject::disconnect(watch);
        settle->deleteLater();
    });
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
