// Small generated images for the component tests.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace snv::test {

// Writes a JPEG of `size` filled with a gradient starting at `color`; returns success.
inline bool writeTestImage(const QString &path, QSize size, QColor color = Qt::darkCyan, const char *format = "JPG")
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, color.lighter(100 + (x * 60) / size.width()));
    return image.save(path, format, 90);
}

} // namespace snv::test
