// The album icons of one divider as a list model: each album's picture, name and photo count.
// Pictures are decoded off the interface thread and appear as they arrive.
#pragma once

#include "catalogue/dividers.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPixmap>

namespace snv::components {
class ThumbnailLoader;
}

namespace snv::album {

class AlbumIconModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { SelectionIdRole = Qt::UserRole + 1, CountRole };
    // The box an album picture is fitted into (670 twips).
    static QSize pictureBox();

    explicit AlbumIconModel(QObject *parent = nullptr);
    ~AlbumIconModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void setAlbums(const QList<catalogue::AlbumIcon> &albums);
    // Every icon's size: room for the picture and its two lines (count and name) whether or not
    // its picture has loaded, so that a view sizing its items alike never cuts the lines off.
    void setItemSize(QSize size) { m_itemSize = size; }
    const catalogue::AlbumIcon &album(int row) const { return m_albums.at(row); }
    int rowOf(const QString &selectionId) const; // -1 when absent
    // Changes shown in place: a renamed icon keeps its place until the divider is read again.
    void setName(int row, const QString &name);
    void setImage(int row, const QString &path);
    bool picturesPending() const;

Q_SIGNALS:
    void picturesLoaded();

private:
    void requestPicture(int row);
    void onDecoded(int row, const QImage &image);

    QList<catalogue::AlbumIcon> m_albums;
    QHash<int, QPixmap> m_pictures; // by row
    QSize m_itemSize;
    components::ThumbnailLoader *m_loader;
};

// "Grandma's 80th, 12 photos": what a screen reader says for an icon.
QString accessibleAlbumText(const QString &name, qint64 count);

} // namespace snv::album
