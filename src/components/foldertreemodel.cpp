/*
 * Wraps a read-only QFileSystemModel that lists folders and drives in a sort-filter proxy keeping
 * only the folders the tree should offer. A folder passes when it lies under home, a drive folder
 * or a visited folder, or on the way down to one of them. Looking up a hidden path with index()
 * adds it to the visited list and refilters, so windows can be sent to folders anywhere. The icon
 * provider answers from the name and a folder flag alone.
 */
#include "foldertreemodel.h"

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <algorithm>

namespace snv::components {

namespace {

// The model asks from its reading thread too: the icons are made once, on the window's thread.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    // Both icons are fetched once here, on the thread that builds the provider; later calls from
    // any thread only hand out copies.
    NameOnlyIconProvider()
        : m_folder(QAbstractFileIconProvider::icon(Folder)), m_file(QAbstractFileIconProvider::icon(File))
    {}
    QIcon icon(IconType type) const override { return type == Folder ? m_folder : type == File ? m_file : QIcon(); }
    QIcon icon(const QFileInfo &info) const override { return info.isDir() ? m_folder : m_file; }
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QAbstractFileIconProvider::type(info);
        // MatchExtension decides the type from the file's name, so the file is never opened.
        return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
    }

private:
    QIcon m_folder;
    QIcon m_file;
};

bool isWithin(const QString &path, const QString &folder)
{
    // The added slash keeps sibling names apart: "/home/annex" is not within "/home/ann". A folder
    // already ending in a slash, such as "/", is used as it is.
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

} // namespace

void useNameOnlyIcons(QFileSystemModel *model)
{
    auto *icons = new NameOnlyIconProvider;
    model->setIconProvider(icons);
    // The provider is deleted along with the model that uses it.
    QObject::connect(model, &QObject::destroyed, [icons] { delete icons; });
}

FolderTreeModel::FolderTreeModel(QObject *parent, const QString &home, const QStringList &drives)
    : QSortFilterProxyModel(parent), m_files(new QFileSystemModel(this)),
      m_home(QDir::cleanPath(home.isEmpty() ? QDir::homePath() : home)),
      m_drives(drives.isEmpty() ? QStringList{QStringLiteral("/media"), QStringLiteral("/mnt")} : drives)
{
    useNameOnlyIcons(m_files);
    // Folders and drives only, without "." and "..".
    m_files->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_files->setReadOnly(true);
    // An empty root path lets the model read from the file system's root down, which topIndex
    // relies on.
    m_files->setRootPath(QString());
    setSourceModel(m_files);
    // Each row is judged by its own path; ancestors need no recursive pass because offered()
    // already accepts the way down to every root.
    setRecursiveFilteringEnabled(false);
}

QModelIndex FolderTreeModel::index(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (!QDir::isAbsolutePath(clean))
        return {};
    // The path is remembered before the lookup so the filter accepts it and its ancestors; a
    // still-hidden row would map to an invalid index.
    if (!offered(clean)) {
        m_visited << clean;
        invalidateRowsFilter();
    }
    // The source index is invalid while the file-system model has not read that folder, and so is
    // the result.
    return mapFromSource(m_files->index(clean));
}

QString FolderTreeModel::filePath(const QModelIndex &index) const
{
    return m_files->filePath(mapToSource(index));
}

QModelIndex FolderTreeModel::topIndex() const
{
    return mapFromSource(m_files->index(QDir::rootPath()));
}

// A folder is offered when it is in home or a drive folder, or on the way down to one of them.
bool FolderTreeModel::offered(const QString &path) const
{
    // Each root matches both ways: a path under it offers the contents, a path above it offers the
    // way down. With home "/home/ann", "/home" passes and "/home/bob" does not.
    const QStringList roots = QStringList(m_drives) << m_home << m_visited;
    return std::any_of(roots.cbegin(), roots.cend(),
                       [&path](const QString &root) { return isWithin(path, root) || isWithin(root, path); });
}

bool FolderTreeModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // Only column 0 is looked at; every column of a row has the same path.
    const QModelIndex folder = m_files->index(sourceRow, 0, sourceParent);
    return offered(m_files->filePath(folder));
}

} // namespace snv::components
