/*
 * Writes album-window rows straight into the current data set's database, always with bound
 * parameters: dividers, albums, cards, album listings and album people. New albums and cards take
 * their identifier from data::NextID and return it. putInAlbum keeps AlbumSize in step by adding
 * one for each listing it writes.
 */
#include "albumrows.h"

#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/identifiers.h"

namespace snv::test {

namespace {
// Looked up on every call, so the helpers always write to whichever data set is current.
data::Database &db() { return data::currentDataSet().db(); }
// An empty string becomes Null, so a card with no file name stores Null and not an empty text.
QVariant nullIfEmpty(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }
} // namespace

void addDivider(const QString &tabId, const QVariant &name)
{
    db().execute(QStringLiteral("INSERT INTO Tab (TabID, TabName) VALUES (?1, ?2)"), {tabId, name});
}

QString addAlbum(const QString &tabId, const QString &name, const QVariant &size, const QVariant &image)
{
    const QString id = data::NextID(QStringLiteral("SelectionID"));
    db().execute(QStringLiteral("INSERT INTO Selection (SelectionID, TabID, AlbumName, AlbumSize, AlbumImage) "
                                "VALUES (?1, ?2, ?3, ?4, ?5)"),
                 {id, tabId, name, size, image});
    return id;
}

QString addPhoto(const QString &fileName, const QString &folderName)
{
    const QString id = data::NextID(QStringLiteral("PhotoID"));
    db().execute(QStringLiteral("INSERT INTO Photo (PhotoID, FileName, FolderName) VALUES (?1, ?2, ?3)"),
                 {id, nullIfEmpty(fileName), nullIfEmpty(folderName)});
    return id;
}

void putInAlbum(const QString &selectionId, const QString &photoId)
{
    db().execute(QStringLiteral("INSERT INTO SelectionPhoto (SelectionID, PhotoID) VALUES (?1, ?2)"), {selectionId, photoId});
    // AlbumSize is text. A Null size counts as "0", and the sum is stored back as text: "2"
    // becomes "3", "-3" becomes "-2", and "x" casts to 0 in SQLite, giving "1".
    db().execute(QStringLiteral("UPDATE Selection SET AlbumSize = CAST(CAST(COALESCE(AlbumSize, '0') AS INTEGER) + 1 AS TEXT) "
                                "WHERE SelectionID = ?1"),
                 {selectionId});
}

void addAlbumPerson(const QString &selectionId, const QString &peopleId)
{
    db().execute(QStringLiteral("INSERT INTO SelectionPeople (SelectionID, PeopleID) VALUES (?1, ?2)"), {selectionId, peopleId});
}

// Reads a single value, such as a COUNT(*), as a 64-bit number.
qint64 rowCount(const QString &sql, const QVariantList &params) { return db().scalar(sql, params).toLongLong(); }

} // namespace snv::test
