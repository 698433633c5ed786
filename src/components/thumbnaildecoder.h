// Reduced-size decoding of image files for thumbnails, and the fit geometry shared by the
// viewer, the print preview and the thumbnail grid.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace snv::components {

// The largest size with `image`'s aspect ratio that fits in `box`; never larger than the image
// itself unless `enlarge` is set. An empty image or box gives an empty size.
QSize fitSize(QSize image, QSize box, bool enlarge = false);

// Decodes `path` straight to a size that fits `box`. JPEG files are scaled inside the decoder
// (DCT scaling), so a 12-megapixel photo is never decoded at full size. A null image when the
// file cannot be read or is not a regular file. Safe to call from any thread.
QImage decodeThumbnail(const QString &path, QSize box);

// The thumbnail kept for an image of the internal image store: decoded to fit `box` and encoded
// as JPEG (PNG when it has transparency). Empty when the image cannot be read.
QByteArray encodedThumbnail(QIODevice &image, QSize box);

} // namespace snv::components
