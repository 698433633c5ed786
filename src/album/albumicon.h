// An album's icon on its AlbumCard (uctAlbum): the album's picture, its name and its number of
// photos. A picture file that no longer exists shows no picture.
#pragma once

#include <QFrame>

class QLabel;

namespace snv::album {

class AlbumIcon : public QFrame {
    Q_OBJECT
public:
    explicit AlbumIcon(QWidget *parent = nullptr);

    void setAlbumName(const QString &name);
    void setAlbumValue(qint64 photos);
    void setAlbumImage(const QString &file);
    qint64 albumValue() const { return m_value; }
    QString albumName() const { return m_name; }
    bool hasPicture() const;
    void clear();

private:
    void describe();

    QLabel *m_picture;
    QLabel *m_caption;
    QString m_name;
    qint64 m_value = 0;
};

} // namespace snv::album
