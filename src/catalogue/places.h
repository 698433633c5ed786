// Where a card window stands among the records it pages through, for "3 of 7".
#pragma once

#include <QString>

namespace snv::catalogue {

// 1-based; number 0 when the record is gone.
struct Place {
    qint64 number = 0;
    qint64 count = 0;
};

// The album among all albums, in the order the AlbumCard pages through them (as stored).
Place albumPlace(const QString &selectionId);
// The card among all cards, in the order the PhotoCard pages through them (as stored).
Place cardPlace(const QString &photoId);
// The card among an album's cards, in the album's order (its first place when listed twice).
Place cardPlaceInAlbum(const QString &selectionId, const QString &photoId);

} // namespace snv::catalogue
