// The PhotoCard writes that touch more than one row: each runs in one transaction, and the album
// tabs are told about changed albums only after it commits.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace snv::photocard {

// The albums (SelectionID, one per SelectionPhoto row) that hold the card.
QStringList AlbumsOfCard(const QString &photoId);

// Deletes the card with its album and people links; every album that held it counts one photo
// less (never below 0) and has its tab redrawn.
void DeletePhotoCard(const QString &photoId);

// Takes the card out of one album; the album counts one photo less and has its tab redrawn.
void RemoveCardFromAlbum(const QString &selectionId, const QString &photoId);

// Replaces the card's PhotoPeople rows by one row per person, in the order given.
void WriteContentList(const QString &photoId, const QList<int> &peopleIds);

// Lost-link recovery: the card's folder, and every card still pointing at an old folder.
void SetCardFolder(const QString &photoId, const QString &folder);
void SetCardFileName(const QString &photoId, const QString &fileName);
int CountCardsInFolder(const QString &folder);
int MoveCardsToFolder(const QString &oldFolder, const QString &newFolder);

} // namespace snv::photocard
