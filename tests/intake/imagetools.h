// Runs the image tools that make and measure real fixture files (ImageMagick, giflib).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace snv::test {

struct ToolRun {
    bool ok = false;
    QByteArray output; // standard output
    QString error;     // why it failed, for the test message
};

ToolRun runTool(const QString &program, const QStringList &arguments);

// ImageMagick's `identify -format` for the first frame of `path`.
ToolRun identify(const QString &path, const QString &format);

// Samples per pixel for ImageMagick's %[channels] text ("srgb" 3, "graya" 2, "cmyk" 4).
int channelCount(const QString &channels);

// An APP1 payload: "Exif", then a TIFF directory holding one ImageDescription of `length` bytes.
QByteArray exifPayload(int length);

// The same picture as a bottom-up BMP with BITMAPINFOHEADER, stored top-down (negative height).
QByteArray toTopDownBmp(const QByteArray &bottomUp);

} // namespace snv::test
