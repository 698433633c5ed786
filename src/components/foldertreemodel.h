// The folders a folder tree offers: the user's home and the drives mounted under /media and
// /mnt, as file managers show them, read lazily and named without opening any file.
#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

class QFileSystemModel;

namespace snv::components {

class FolderTreeModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // `home` and `drives` are for tests; the defaults are the user's home and /media and /mnt.
    explicit FolderTreeModel(QObject *parent = nullptr, const QString &home = {}, const QStringList &drives = {});

    using QSortFilterProxyModel::index;
    // The folder at `path`, invalid when it is not read yet. A folder elsewhere that a window is
    // sent to (a card's folder, the last one used) is offered from then on, with the way to it.
    QModelIndex index(const QString &path);
    QString filePath(const QModelIndex &index) const;
    // The index a tree view shows from: the file system's root, whose offered children are the roots.
    QModelIndex topIndex() const;
    QString home() const { return m_home; }
    QFileSystemModel *files() const { return m_files; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool offered(const QString &path) const;

    QFileSystemModel *m_files;
    QString m_home;
    QStringList m_drives;
    QStringList m_visited;
};

// Icons and type names from a file's name alone: reading a file to guess its type can block
// (a device under /proc or /dev), and never happens on the window's thread.
void useNameOnlyIcons(QFileSystemModel *model);

} // namespace snv::components
