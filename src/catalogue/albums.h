// Every write to AlbumCards (Selection) with their photo and people rows, and to album tabs.
#pragma once

#include <QString>

namespace snv::catalogue {

// Deletes the album with its people and photo links, in one transaction.
void deleteAlbum(const QString &selectionId);

} // namespace snv::catalogue
