/*
 * A framed widget shows an album's picture above a caption of its name and photo count. The name
 * and count are kept in fields, and each setter calls describe to rewrite the caption and the
 * accessible name. The picture is held only as the label's pixmap, which hasPicture reads and
 * clear empties.
 */
#include "albumicon.h"

#include "app/filehelpers.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace snv::album {

namespace {
// The side in pixels of the square picture box; images are scaled into it, keeping their
// proportions.
constexpr int PictureSize = 64;
}

AlbumIcon::AlbumIcon(QWidget *parent) : QFrame(parent), m_picture(new QLabel), m_caption(new QLabel)
{
    setObjectName(QStringLiteral("uctAlbum"));
    setFrameShape(QFrame::StyledPanel);
    m_picture->setFixedSize(PictureSize, PictureSize);
    m_picture->setAlignment(Qt::AlignCenter);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    layout->addWidget(m_caption);
    describe();
}

void AlbumIcon::setAlbumName(const QString &name)
{
    m_name = name;
    describe();
}

void AlbumIcon::setAlbumValue(qint64 photos)
{
    m_value = photos;
    describe();
}

void AlbumIcon::setAlbumImage(const QString &file)
{
    // Checked on the open file: a name that leads to a FIFO would block the window.
    const std::unique_ptr<QFile> device = file.isEmpty() ? nullptr : app::OpenRegularFile(file);
    QImageReader reader(device.get());
    QImage image;
    if (device) {
        reader.setAutoTransform(true);
        // An invalid size leaves the image at its own size; a valid one, e.g. 640×480, is scaled
        // to 64×48.
        const QSize size = reader.size();
        if (size.isValid())
            reader.setScaledSize(size.scaled(PictureSize, PictureSize, Qt::KeepAspectRatio));
        image = reader.read();
    }
    // A failed read or no file gives an empty pixmap, so any earlier picture is removed.
    m_picture->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

bool AlbumIcon::hasPicture() const
{
    return !m_picture->pixmap().isNull();
}

void AlbumIcon::clear()
{
    m_name.clear();
    m_value = 0;
    m_picture->setPixmap(QPixmap());
    describe();
}

void AlbumIcon::describe()
{
    // The caption has two lines, the name and then the count, e.g. "Trip" and "12".
    m_caption->setText(m_name + QLatin1Char('\n') + QString::number(m_value));
    setAccessibleName(QStringLiteral("%1, %2 photos").arg(m_name).arg(m_value));
}

} // namespace snv::album
