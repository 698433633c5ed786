// Reduced-size decoding of image files for thumbnails.
#include "thumbnaildecoder.h"

#include "app/filehelpers.h"

#include <QBuffer>
#include <QImageReader>

namespace snv::components {

QSize fitSize(QSize image, QSize box, bool enlarge)
{
    if (image.isEmpty() || box.isEmpty())
        return {};
    if (!enlarge && image.width() <= box.width() && image.height() <= box.height())
        return image;
    const QSize fitted = image.scaled(box, Qt::KeepAspectRatio);
    return fitted.expandedTo(QSize(1, 1));
}

namespace {
QImage decodeWith(QImageReader &reader, QSize box)
{
    reader.setAutoTransform(true);
    QSize stored = reader.size();
    if (stored.isValid()) {
        // The box applies to the picture as shown, after any EXIF rotation.
        const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize shownBox = turned ? box.transposed() : box;
        reader.setScaledSize(fitSize(stored, shownBox));
    }
    // Fast DCT and plain upsampling: a thumbnail shows no difference.
    reader.setQuality(25);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (!stored.isValid() || image.width() > box.width() || image.height() > box.height())
        // The fitted size keeps the shape; keeping it again would round a pixel off.
        image = image.scaled(fitSize(image.size(), box), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}
} // namespace

QImage decodeThumbnail(const QString &path, QSize box)
{
    const std::unique_ptr<QFile> file = app::OpenRegularFile(path);
    if (!file)
        return {};
    QImageReader reader(file.get());
    return decodeWith(reader, box);
}

QByteArray encodedThumbnail(QIODevice &device, QSize box)
{
    QImageReader reader(&device);
    const QImage image = decodeWith(reader, box);
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, image.hasAlphaChannel() ? "PNG" : "JPG", 85))
        return {};
    return bytes;
}

} // namespace snv::components
