/*
 * Carries out the PhotoCard writes that touch albums, people links and image locations in the
 * current data set's database. The multi-row writes open a data::Transaction, lower album counts
 * in the same transaction as the link deletes, and commit. Only after the commit do they ask each
 * affected album tab to redraw, using tab identifiers gathered while the counts were lowered. The
 * folder and file-name helpers are single statements run without a transaction.
 */
#include "cardstore.h"

#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/identifiers.h"

namespace snv::photocard {

using data::currentDataSet;
using data::Database;

namespace {

// AlbumSize holds decimal text; a missing or unreadable count reads as 0.
const QString LowerAlbumSize = QStringLiteral(
    "UPDATE Selection SET AlbumSize = CAST(MAX(CAST(COALESCE(AlbumSize, '0') AS INTEGER) - 1, 0) AS TEXT) "
    "WHERE SelectionID = ?1");

// An empty result is skipped by lowerAlbumSizes, so an album without a tab adds nothing to redraw.
QString tabOfAlbum(Database &db, const QString &selectionId)
{
    return db.scalar(QStringLiteral("SELECT TabID FROM Selection WHERE SelectionID = ?1"), {selectionId}).toString();
}

// Lowers each album's count once per link row and collects the tabs to redraw.
QStringList lowerAlbumSizes(Database &db, const QStringList &albums)
{
    // Tabs are de-duplicated: two albums on the same tab lead to one redraw of that tab.
    QStringList tabs;
    for (const QString &album : albums) {
        // The count text is clamped at zero: '3' becomes '2', while '0' or NULL becomes '0'.
        db.execute(LowerAlbumSize, {album});
        const QString tab = tabOfAlbum(db, album);
        if (!tab.isEmpty() && !tabs.contains(tab))
            tabs << tab;
    }
    return tabs;
}

void refreshTabs(const QStringList &tabs)
{
    for (const QString &tab : tabs)
        data::RefreshAlbumTabOf(tab);
}

} // namespace

QStringList AlbumsOfCard(const QString &photoId)
{
    auto rows = currentDataSet().db().openQuery(
        QStringLiteral("SELECT SelectionID FROM SelectionPhoto WHERE PhotoID = ?1"), {photoId});
    QStringList albums;
    // A card in no album yields an empty list without walking the rows.
    if (rows->recordCount() == 0)
        return albums;
    for (rows->moveFirst(); !rows->eof(); rows->moveNext())
        albums << rows->text(0);
    return albums;
}

void DeletePhotoCard(const QString &photoId)
{
    Database &db = currentDataSet().db();
    // Read before the deletes, so the list still holds every link row; a card linked twice to one
    // album lowers that album twice.
    const QStringList albums = AlbumsOfCard(photoId);
    data::Transaction tx(db);
    // Counts are lowered inside the same transaction as the deletes, so both are committed
    // together.
    const QStringList tabs = lowerAlbumSizes(db, albums);
    db.execute(QStringLiteral("DELETE FROM SelectionPhoto WHERE PhotoID = ?1"), {photoId});
    db.execute(QStringLiteral("DELETE FROM PhotoPeople WHERE PhotoID = ?1"), {photoId});
    db.execute(QStringLiteral("DELETE FROM Photo WHERE PhotoID = ?1"), {photoId});
    tx.commit();
    // Redrawn after the commit so the tabs read the new counts.
    refreshTabs(tabs);
}

void RemoveCardFromAlbum(const QString &selectionId, const QString &photoId)
{
    Database &db = currentDataSet().db();
    data::Transaction tx(db);
    const QStringList tabs = lowerAlbumSizes(db, {selectionId});
    db.execute(QStringLiteral("DELETE FROM SelectionPhoto WHERE SelectionID = ?1 AND PhotoID = ?2"),
               {selectionId, photoId});
    tx.commit();
    refreshTabs(tabs);
}

void WriteContentList(const QString &photoId, const QList<int> &peopleIds)
{
    Database &db = currentDataSet().db();
    data::Transaction tx(db);
    // Clearing first makes this a full replacement; an empty list leaves the card with no people.
    db.execute(QStringLiteral("DELETE FROM PhotoPeople WHERE PhotoID = ?1"), {photoId});
    for (int id : peopleIds)
        db.execute(QStringLiteral("INSERT INTO PhotoPeople (PhotoID, PeopleID) VALUES (?1, ?2)"),
                   {photoId, data::FormatID(id)});
    tx.commit();
}

void SetCardFolder(const QString &photoId, const QString &folder)
{
    currentDataSet().db().execute(QStringLiteral("UPDATE Photo SET FolderName = ?1 WHERE PhotoID = ?2"),
                                  {folder, photoId});
}

void SetCardFileName(const QString &photoId, const QString &fileName)
{
    currentDataSet().db().execute(QStringLiteral("UPDATE Photo SET FileName = ?1 WHERE PhotoID = ?2"), {fileName, photoId});
}

// Counts only cards whose FolderName matches the given text exactly.
int CountCardsInFolder(const QString &folder)
{
    return currentDataSet()
        .db()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE FolderName = ?1"), {folder})
        .toInt();
}

// One statement repoints every card of the old folder at once.
int MoveCardsToFolder(const QString &oldFolder, const QString &newFolder)
{
    return currentDataSet().db().execute(QStringLiteral("UPDATE Photo SET FolderName = ?1 WHERE FolderName = ?2"),
                                         {newFolder, oldFolder});
}

} // namespace snv::photocard
