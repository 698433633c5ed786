// Album dividers (table Tab) and the album listings the album tabs and thumbnails windows show:
// every read and write of those rows. Each change runs in one transaction and is announced
// through Changes after it committed.
#pragma once

#include "albums.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace snv::catalogue {

// Album and divider names are kept to this many characters.
constexpr int NameLength = AlbumNameLength;
// `name` cut to NameLength characters, a character outside the basic plane counted as one.
QString cutName(const QString &name);

struct Divider {
    QString tabId;
    QString name;
};
// Every divider, by name without regard to case (unnamed ones first), then by identifier.
QList<Divider> dividers();
// The identifier of the divider shown first, as SQL (the first of dividers()).
inline const QString FirstDividerQuery =
    QStringLiteral("SELECT TabID FROM Tab ORDER BY COALESCE(TabName, '') COLLATE NOCASE, TabID LIMIT 1");
// Adds the divider "000001" when there is none; true when it added it.
bool ensureFirstDivider();
// The identifier a new divider takes: the lowest unused number, as six-digit text.
QString nextDividerId();
// Adds an unnamed divider and returns its identifier.
QString addDivider();
void renameDivider(const QString &tabId, const QString &name);
// Deletes the divider with every album on it (their people and photo links too).
void deleteDivider(const QString &tabId);

struct AlbumIcon {
    QString selectionId;
    QString name;
    qint64 size = 0; // AlbumSize; a missing or unreadable count reads as 0
    QString image;   // AlbumImage, the picture file's path
};
// The albums of a divider in name order; the first divider also shows albums whose divider is
// missing or unknown.
QList<AlbumIcon> albumsOnDivider(const QString &tabId);
// The album's divider and name; empty texts when the album is gone.
QString dividerOfAlbum(const QString &selectionId);
QString albumName(const QString &selectionId);

void renameAlbum(const QString &selectionId, const QString &name);
void moveAlbum(const QString &selectionId, const QString &tabId);
void setAlbumImage(const QString &selectionId, const QString &imagePath);

struct AlbumPhoto {
    QString photoId;
    QString fileName;    // empty when Null
    QString folderName;  // empty when Null
    bool linked = false; // FileName and FolderName are both not Null
};
// The photos of an album, in the order the album lists them.
QList<AlbumPhoto> albumPhotos(const QString &selectionId);
// The album's photo count, computed from its rows.
qint64 albumPhotoCount(const QString &selectionId);

} // namespace snv::catalogue
