/*
 * Holds one divider's album icons as list rows and sends each one's picture file to a
 * ThumbnailLoader. Decoded images come back through onDecoded by row number and are kept in
 * m_pictures until the rows are replaced. setAlbums cancels the loader's requests before swapping
 * the rows and then requests every row's picture again. picturesLoaded comes from the loader going
 * idle, or straight from setAlbums when the loader is not busy.
 */
#include "albumiconmodel.h"

#include "components/thumbnailloader.h"
#include "intake/albumimagebrowser.h"

#include <QColor>
#include <QFileInfo>

namespace snv::album {

QSize AlbumIconModel::pictureBox()
{
    return intake::AlbumPictureBox;
}

QString accessibleAlbumText(const QString &name, qint64 count)
{
    // "photo" for a count of 1 and "photos" otherwise, e.g. ("Trip", 1) gives "Trip, 1 photo".
    return QStringLiteral("%1, %2 %3")
        .arg(name)
        .arg(count)
        .arg(count == 1 ? QStringLiteral("photo") : QStringLiteral("photos"));
}

AlbumIconModel::AlbumIconModel(QObject *parent)
    : QAbstractListModel(parent), m_loader(new components::ThumbnailLoader(pictureBox(), this))
{
    connect(m_loader, &components::ThumbnailLoader::decoded, this, &AlbumIconModel::onDecoded);
    connect(m_loader, &components::ThumbnailLoader::idle, this, &AlbumIconModel::picturesLoaded);
}

AlbumIconModel::~AlbumIconModel() = default;

int AlbumIconModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_albums.size());
}

QVariant AlbumIconModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_albums.size())
        return {};
    const catalogue::AlbumIcon &a = m_albums.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // The count comes first, then the name on a second line.
        return QString::number(a.size) + QLatin1Char('\n') + a.name;
    case Qt::DecorationRole:
        // A row with no decoded picture yet gives an empty QVariant, so it is shown without a
        // picture.
        return m_pictures.value(index.row());
    case Qt::SizeHintRole:
        // An invalid item size gives no hint, and the view sizes the item itself.
        return m_itemSize.isValid() ? QVariant(m_itemSize) : QVariant();
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return accessibleAlbumText(a.name, a.size);
    case Qt::BackgroundRole:
        return QColor(0xFF, 0xFF, 0x80); // the icons' own yellow; a selected icon takes the highlight
    case SelectionIdRole:
        return a.selectionId;
    case CountRole:
        return a.size;
    default:
        return {};
    }
}

void AlbumIconModel::setAlbums(const QList<catalogue::AlbumIcon> &albums)
{
    m_loader->cancelAll();
    beginResetModel();
    m_albums = albums;
    m_pictures.clear();
    endResetModel();
    for (int row = 0; row < m_albums.size(); ++row)
        requestPicture(row);
    // Listeners hear of the end even when no picture was requested at all.
    if (!m_loader->isBusy())
        Q_EMIT picturesLoaded();
}

int AlbumIconModel::rowOf(const QString &selectionId) const
{
    for (int row = 0; row < m_albums.size(); ++row)
        if (m_albums.at(row).selectionId == selectionId)
            return row;
    return -1;
}

void AlbumIconModel::setName(int row, const QString &name)
{
    // row must be a current row, for instance one found by rowOf.
    m_albums[row].name = name;
    Q_EMIT dataChanged(index(row), index(row));
}

void AlbumIconModel::setImage(int row, const QString &path)
{
    m_albums[row].image = path;
    // The old picture goes at once; if the new path is not a file, the icon stays without a
    // picture.
    m_pictures.remove(row);
    Q_EMIT dataChanged(index(row), index(row));
    requestPicture(row);
}

bool AlbumIconModel::picturesPending() const
{
    return m_loader->isBusy();
}

// A picture that is missing or cannot be read leaves the icon without one.
void AlbumIconModel::requestPicture(int row)
{
    const QString path = m_albums.at(row).image;
    // isFile is false both for a path that does not exist and for a directory.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        m_loader->request(row, path);
}

void AlbumIconModel::onDecoded(int row, const QImage &image)
{
    // A result for a row beyond the current list, or an image that could not be decoded, is
    // dropped.
    if (row >= m_albums.size() || image.isNull())
        return;
    m_pictures.insert(row, QPixmap::fromImage(image));
    Q_EMIT dataChanged(index(row), index(row), {Qt::DecorationRole});
}

} // namespace snv::album
