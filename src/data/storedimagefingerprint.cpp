/*
 * Computes the size and SHA-256 of an image held in the internal image store.
 * fingerprintStoredImage finds the image's id and image database through the current data set,
 * opens that store file and passes it to hashStoredImage. hashStoredImage reads the image blob in
 * 1 MiB pieces through one reused buffer. Engine errors become Unreadable readings instead of
 * exceptions.
 */
#include "storedimagefingerprint.h"

#include "dataset.h"
#include "imagestore.h"
#include "app/sha256.h"
#include "app/taskcontrol.h"
#include "engine/database.h"
#include "engine/engineerror.h"

#include <algorithm>
#include <vector>

namespace snv::data {

namespace {

// 1 << 20 is 1,048,576 bytes read and hashed per step.
constexpr qint64 PieceSize = 1 << 20;

} // namespace

app::FingerprintReading hashStoredImage(Database &images, qint64 imageId, const app::TaskControl *control)
{
    // The row's rowid is looked up because openBlob addresses a row by rowid. A null result means
    // there is no row with that ImageID.
    const QVariant rowid = images.scalar(QStringLiteral("SELECT rowid FROM Image WHERE ImageID = ?1"), {imageId});
    if (rowid.isNull())
        return {app::FingerprintStatus::Missing, {}, QStringLiteral("The image database has no such image")};
    Blob blob = images.openBlob(QStringLiteral("Image"), QStringLiteral("Image"), rowid.toLongLong(), false);
    const qint64 size = blob.size();
    std::vector<char> piece(PieceSize);
    app::Sha256 hash;
    // Example: a 2,500,000-byte blob is read as two full pieces, at 0 and at 1,048,576, then as
    // 402,848 bytes at 2,097,152.
    for (qint64 at = 0; at < size; at += PieceSize) {
        // Cancellation is checked before each piece, so a cancel takes effect within one piece.
        if (control)
            control->checkCancel();
        const qint64 length = std::min(PieceSize, size - at);
        blob.read(at, piece.data(), length);
        hash.add(piece.data(), length);
    }
    return {app::FingerprintStatus::Read, {size, 0, hash.hex()}, {}};
}

app::FingerprintReading fingerprintStoredImage(const QString &folder, const QString &name,
                                               const app::TaskControl *control)
{
    try {
        Workspace &workspace = currentDataSet().workspace();
        qint64 imageId = 0;
        QString imageDatabaseId, thumbDatabaseId;
        LocateStoredImage(workspace, name, folder, imageId, imageDatabaseId, thumbDatabaseId);
        // LocateStoredImage leaves imageId at 0 when the name and folder match no stored image.
        if (imageId == 0)
            return {app::FingerprintStatus::Missing, {}, QStringLiteral("The image store has no such image")};
        auto images = OpenStoreFile(ImageDatabaseFileName(imageDatabaseId), workspace);
        return hashStoredImage(*images, imageId, control);
    } catch (const EngineError &e) {
        return {app::FingerprintStatus::Unreadable, {}, e.description()};
    }
}

} // namespace snv::data
