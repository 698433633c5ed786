// Folders of photograph-like JPEG files for the thumbnail benchmarks, made once and kept in the
// benchmark cache between runs.
#pragma once

#include <QImage>
#include <QSize>
#include <QStringList>

namespace snv::bench {

// Smooth colour fields with sensor-like noise: compresses like a photograph, not like a flat
// test card. The same seed gives the same picture.
QImage photoLike(quint32 seed, QSize size);

// `count` photos of `size` named photo000.jpg... in `folder`; only the missing ones are made.
QStringList photoSet(const QString &folder, int count, QSize size);

} // namespace snv::bench
