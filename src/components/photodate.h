// The date a photo was taken, from its EXIF data.
#pragma once

#include <QDateTime>
#include <QString>
#include <initializer_list>

namespace snv::components {

// EXIF DateTimeOriginal (else DateTime) of `path`; invalid when the file has neither.
QDateTime dateTaken(const QString &path);
// The first valid date of the EXIF `keys` ("Exif.Photo.DateTimeOriginal", ...) that `path`
// holds; invalid when it holds none.
QDateTime exifDate(const QString &path, std::initializer_list<const char *> keys);

} // namespace snv::components
