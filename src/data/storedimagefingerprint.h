// The fingerprint of an image kept in the internal image store: its size and the SHA-256 of its
// stored bytes, read from the blob in large pieces.
#pragma once

#include "app/filefingerprint.h"

namespace snv::data {

class Database;

// The size and SHA-256 of image `imageId` as the open image database `images` holds it, read in
// large pieces; Missing when it holds no such image. `control` is checked between pieces.
app::FingerprintReading hashStoredImage(Database &images, qint64 imageId, const app::TaskControl *control = nullptr);

// Reads through connections of its own, so a worker thread may call it while the interface
// uses the store. Missing when the store has no such image, Unreadable when its database
// cannot be read (the error says why).
app::FingerprintReading fingerprintStoredImage(const QString &folder, const QString &name,
                                               const app::TaskControl *control = nullptr);

} // namespace snv::data
