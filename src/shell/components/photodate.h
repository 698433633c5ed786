// The date a photo was taken, from its EXIF data.
#pragma once

#include <QDateTime>
#include <QString>

namespace snv::shell {

// EXIF DateTimeOriginal (else DateTime) of `path`; invalid when the file has neither.
QDateTime dateTaken(const QString &path);

} // namespace snv::shell
