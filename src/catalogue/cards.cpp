/*
 * Reads and writes photo cards: the Photo row with its occasion and text fields, its people links,
 * and the album rows that list it. Each function that writes several rows does so in one
 * transaction, commits, and only then announces the added, changed or removed cards and albums
 * through changes(). Images are found by folder and file name through inFolder and isImage, which
 * add exact-spelling terms where the folder's names compare with case. readCard and saveCard walk
 * TextFields, so the column positions of their SELECT, INSERT and UPDATE follow that list and its
 * parameter numbers.
 */
#include "cards.h"

#include "albums.h"
#include "changes.h"
#include "peoplelinks.h"
#include "app/filehelpers.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/engineerror.h"
#include "data/identifiers.h"

#include <QSet>
#include <algorithm>

namespace snv::catalogue {

using data::Database;

namespace {

Database &db()
{
    return data::currentDataSet().db();
}

// The Photo fields a card's text boxes hold, in the order they are stored.
const QStringList TextFields = {QStringLiteral("OccasionDate"),  QStringLiteral("OccasionTime"),
                                QStringLiteral("AlbumRef"),      QStringLiteral("AlbumPageRef"),
                                QStringLiteral("AlbumPhotoRef"), QStringLiteral("FilmRef"),
                                QStringLiteral("FilmPhotoRef"),  QStringLiteral("Address"),
                                QStringLiteral("Town"),          QStringLiteral("Country"),
                                QStringLiteral("Note"),          QStringLiteral("FileName"),
                                QStringLiteral("FolderName")};

QVariant storedText(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QStringList column(const QString &sql, const QVariantList &params)
{
    // Collects the first column of every row as text, in the order the query returns them.
    auto rows = db().openQuery(sql, params);
    QStringList values;
    for (; !rows->eof(); rows->moveNext())
        values << rows->text(0);
    return values;
}

// Text columns compare without regard to case. The plain terms let the FolderFile index find
// the rows; where names in the folder compare exactly (PathCase), BINARY terms keep only the
// rows spelled the same. `folderParam` and `fileParam` number the bound parameters.
QString inFolder(const QString &folder, int folderParam)
{
    QString sql = QStringLiteral("FolderName = ?%1").arg(folderParam);
    if (PathCase(folder) == Qt::CaseSensitive)
        sql += QStringLiteral(" AND FolderName = ?%1 COLLATE BINARY").arg(folderParam);
    return sql;
}

QString isImage(const QString &folder, int folderParam, int fileParam)
{
    QString sql = inFolder(folder, folderParam) + QStringLiteral(" AND FileName = ?%1").arg(fileParam);
    if (PathCase(folder) == Qt::CaseSensitive)
        sql += QStringLiteral(" AND FileName = ?%1 COLLATE BINARY").arg(fileParam);
    return sql;
}

} // namespace

QStringList cardsOfImage(const QString &fileName, const QString &folderName)
{
    // Rows come in rowid order, so firstCardOfImage returns the card whose row comes first.
    return column(QStringLiteral("SELECT PhotoID FROM Photo WHERE ") + isImage(folderName, 1, 2)
                      + QStringLiteral(" ORDER BY rowid"),
                  {folderName, fileName});
}

std::optional<Card> readCard(const QString &photoId)
{
    QString sql = QStringLiteral("SELECT OccasionID");
    for (const QString &f : TextFields)
        sql += QStringLiteral(", ") + f;
    auto row = db().openQuery(sql + QStringLiteral(" FROM Photo WHERE PhotoID = ?1"), {photoId});
    if (row->eof())
        return std::nullopt;
    Card card;
    card.photoId = photoId;
    const QString occasion = row->text(0).trimmed(); // a deleted occasion leaves one blank
    if (!occasion.isEmpty())
        card.occasion = occasion.toInt();
    // Every text field is inserted, empty ones included.
    for (int i = 0; i < TextFields.size(); ++i)
        card.fields.insert(TextFields[i], row->text(i + 1));
    card.people = readPeopleLinks(PeopleLinks::OfCard, photoId);
    return card;
}

QString saveCard(const Card &card)
{
    // An empty photoId asks for a new card under a fresh PhotoID. Otherwise the existing row is
    // updated.
    const bool adding = card.photoId.isEmpty();
    data::Transaction tx(db());
    const QString id = adding ? data::NextID(QStringLiteral("PhotoID")) : card.photoId;
    // Both statements share these values. PhotoID is ?1, OccasionID is ?2 (Null for no occasion),
    // and the 13 TextFields take ?3 to ?15.
    QVariantList values{id, card.occasion ? QVariant(data::FormatID(*card.occasion)) : QVariant()};
    for (const QString &f : TextFields)
        values << storedText(card.field(f));
    if (adding) {
        QString sql = QStringLiteral("INSERT INTO Photo (PhotoID, OccasionID");
        QString marks = QStringLiteral("?1, ?2");
        for (int i = 0; i < TextFields.size(); ++i) {
            sql += QStringLiteral(", ") + TextFields[i];
            marks += QStringLiteral(", ?%1").arg(i + 3);
        }
        db().execute(sql + QStringLiteral(") VALUES (") + marks + QLatin1Char(')'), values);
    } else {
        QString sql = QStringLiteral("UPDATE Photo SET OccasionID = ?2");
        for (int i = 0; i < TextFields.size(); ++i)
            sql += QStringLiteral(", %1 = ?%2").arg(TextFields[i]).arg(i + 3);
        // When no row is updated, the card is gone. This is reported with the engine's
        // RecordDeleted error, and the throw skips the commit and the announcement.
        if (db().execute(sql + QStringLiteral(" WHERE PhotoID = ?1"), values) == 0)
            throw data::EngineError(data::jet::RecordDeleted, QStringLiteral("Record is deleted."));
    }
    writePeopleLinks(PeopleLinks::OfCard, id, card.people);
    tx.commit();
    // A new card is announced as added and an existing card as changed.
    changes().announceCards(adding ? QStringList{id} : QStringList{}, adding ? QStringList{} : QStringList{id}, {});
    return id;
}

QStringList albumsOfCard(const QString &photoId)
{
    return column(QStringLiteral("SELECT SelectionID FROM SelectionPhoto WHERE PhotoID = ?1"), {photoId});
}

void deleteCard(const QString &photoId)
{
    data::Transaction tx(db());
    // The albums are read before their SelectionPhoto rows are deleted. Duplicates are dropped so
    // that each album is recounted and announced once.
    QStringList albums = albumsOfCard(photoId);
    albums.removeDuplicates();
    db().execute(QStringLiteral("DELETE FROM SelectionPhoto WHERE PhotoID = ?1"), {photoId});
    db().execute(QStringLiteral("DELETE FROM PhotoPeople WHERE PhotoID = ?1"), {photoId});
    db().execute(QStringLiteral("DELETE FROM Photo WHERE PhotoID = ?1"), {photoId});
    // The Fingerprint table may be absent, so its rows are deleted only when the table exists.
    if (db().hasTable(QStringLiteral("Fingerprint")))
        db().execute(QStringLiteral("DELETE FROM Fingerprint WHERE PhotoID = ?1"), {photoId});
    // The recount runs after the deletes and inside the transaction, so the counts leave out the
    // deleted card.
    recountAlbums(albums);
    tx.commit();
    changes().announceCards({}, {}, {photoId});
    changes().announceAlbums(albums, {});
}

void removeCardFromAlbum(const QString &selectionId, const QString &photoId)
{
    data::Transaction tx(db());
    db().execute(QStringLiteral("DELETE FROM SelectionPhoto WHERE SelectionID = ?1 AND PhotoID = ?2"),
                 {selectionId, photoId});
    recountAlbums({selectionId});
    tx.commit();
    changes().announceAlbums({selectionId}, {});
}

qint64 countWithoutOccasion(const QStringList &photoIds)
{
    QSet<QString> without;
    auto rows =
        db().openQuery(QStringLiteral("SELECT PhotoID FROM Photo WHERE COALESCE(CAST(OccasionID AS INTEGER), 0) <= 0"),
                       {});
    for (; !rows->eof(); rows->moveNext())
        without.insert(rows->text(0));
    // Each given id is tested against that set, so an id listed twice counts twice.
    return std::count_if(photoIds.cbegin(), photoIds.cend(),
                         [&without](const QString &id) { return without.contains(id); });
}

qint64 countCardsOfImage(const QString &fileName, const QString &folderName)
{
    // Asked for every file a folder lists: prepared once.
    return db()
        .cachedScalar(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE ") + isImage(folderName, 1, 2),
                      {folderName, fileName})
        .toLongLong();
}

QString firstCardOfImage(const QString &fileName, const QString &folderName)
{
    return cardsOfImage(fileName, folderName).value(0);
}

QString addCardForImage(const QString &fileName, const QString &folderName, const QString &date, const QString &time)
{
    data::Transaction tx(db());
    const QString id = data::NextID(QStringLiteral("PhotoID"));
    // File and folder are stored as given, while an empty date or time becomes Null.
    db().execute(QStringLiteral("INSERT INTO Photo (PhotoID, FileName, FolderName, OccasionDate, OccasionTime) "
                                "VALUES (?1, ?2, ?3, ?4, ?5)"),
                 {id, fileName, folderName, storedText(date), storedText(time)});
    tx.commit();
    changes().announceCards({id}, {}, {});
    return id;
}

void renameImageOfCards(const QString &oldFile, const QString &oldFolder, const QString &newFile,
                        const QString &newFolder)
{
    data::Transaction tx(db());
    // The ids are read before the update, while the rows still carry the old names.
    const QStringList ids = cardsOfImage(oldFile, oldFolder);
    // The new names take ?1 and ?2, so isImage numbers the old folder ?4 and the old file ?3 to
    // match the order of the values.
    db().execute(QStringLiteral("UPDATE Photo SET FileName = ?1, FolderName = ?2 WHERE ") + isImage(oldFolder, 4, 3),
                 {newFile, newFolder, oldFile, oldFolder});
    tx.commit();
    changes().announceCards({}, ids, {});
}

void announceImageGone(const QString &fileName, const QString &folderName)
{
    // Writes nothing. It tells listeners that the cards of a vanished image changed, and stays
    // silent when no card points at it.
    const QStringList ids = cardsOfImage(fileName, folderName);
    if (!ids.isEmpty())
        changes().announceCards({}, ids, {});
}

void relinkCard(const QString &photoId, const QString &fileName, const QString &folderName)
{
    // Runs without a transaction. The card is announced as changed even when no row has that
    // PhotoID.
    db().execute(QStringLiteral("UPDATE Photo SET FileName = ?1, FolderName = ?2 WHERE PhotoID = ?3"),
                 {fileName, folderName, photoId});
    changes().announceCards({}, {photoId}, {});
}

QList<CardImage> cardsInFolder(const QString &folder)
{
    // Only the folder is matched, so the result is every card with an image in that folder, with
    // its file name, in rowid order.
    auto rows = db().openQuery(QStringLiteral("SELECT PhotoID, FileName FROM Photo WHERE ") + inFolder(folder, 1)
                                   + QStringLiteral(" ORDER BY rowid"),
                               {folder});
    QList<CardImage> cards;
    for (; !rows->eof(); rows->moveNext())
        cards.append({rows->text(0), rows->text(1)});
    return cards;
}

void moveCardsToFolder(const QStringList &photoIds, const QString &newFolder)
{
    data::Transaction tx(db());
    // One UPDATE runs per card inside one transaction. Every given id is announced as changed,
    // including ids that matched no row.
    for (const QString &id : photoIds)
        db().execute(QStringLiteral("UPDATE Photo SET FolderName = ?1 WHERE PhotoID = ?2"), {newFolder, id});
    tx.commit();
    changes().announceCards({}, photoIds, {});
}

} // namespace snv::catalogue
