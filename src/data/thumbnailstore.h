// Thumbnail databases "snvt####.dat" of the internal image store: one row per stored image
// (table Thumb: ImageID, Thumb), written when the image enters the store, so that a page of
// thumbnails needs no copy of each whole image. Opened with the engine's credentials.
#pragma once

#include <QString>
#include <memory>

class QIODevice;

namespace snv::data {

class Database;
class Recordset;

// The ThumbDatabaseID of an image that has no thumbnail.
inline const QString NoThumbDatabase = QStringLiteral("0000");

// "snvt" + four digits + ".dat".
QString ThumbDatabaseFileName(const QString &thumbDatabaseId);

// Makes the thumbnail of `image` (ctx().makeThumbnail) and stores it for `imageId` in the
// thumbnail database numbered `thumbDatabaseId`. Returns that number, or NoThumbDatabase when no
// thumbnail could be made or stored (the image then stands in for its thumbnail).
QString StoreThumbnail(const QString &thumbDatabaseId, qint64 imageId, QIODevice &image);

// The thumbnail database a window reads, kept open while the next request names the same one.
class ThumbnailStore {
public:
    ThumbnailStore();
    ~ThumbnailStore();
    // Writes the thumbnail of `imageId` to `outFile`; false when there is none (nothing is told).
    bool extract(qint64 imageId, const QString &thumbDatabaseId, const QString &outFile);

private:
    QString m_id;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Recordset> m_thumbs;
};

} // namespace snv::data
