/*
 * Reads and writes dividers (Tab rows) and album rows (Selection) on the current data set's
 * database. Commands that insert or delete run in a transaction and announce albums only after the
 * commit. Single-field album updates go through updateAlbum, which announces the album it touched.
 * dividers() and FirstDividerQuery sort alike, so albums without a valid divider show on the
 * divider listed first.
 */
#include "dividers.h"

#include "albums.h"
#include "changes.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/identifiers.h"

namespace snv::catalogue {

using data::Database;

namespace {

Database &db()
{
    return data::currentDataSet().db();
}

// The first column of every row as text, in the query's order.
QStringList column(const QString &sql, const QVariantList &params)
{
    QStringList values;
    for (auto rows = db().openQuery(sql, params); !rows->eof(); rows->moveNext())
        values << rows->text(0);
    return values;
}

// Empty text becomes Null, so an empty name and a missing one are stored alike.
QVariant storedText(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// AlbumSize holds decimal text; Null, negative or unreadable counts read as 0.
qint64 countOf(const QString &text)
{
    bool ok = false;
    // For example, " 12 " reads 12, while "-3" and "abc" read 0.
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

// `sql` sets one field of the album ?1 to ?2.
void updateAlbum(const QString &sql, const QString &selectionId, const QVariant &value)
{
    db().execute(sql, {selectionId, value});
    changes().announceAlbums({selectionId}, {});
}

} // namespace

// One rule for every album and divider name, the AlbumCard's: characters, not UTF-16 units.
QString cutName(const QString &name)
{
    // Shares AlbumNameLength, so dividers and albums are cut by one rule.
    return cutAlbumName(name);
}

QList<Divider> dividers()
{
    QList<Divider> list;
    // COALESCE sorts Null names as empty, so unnamed dividers come first, and TabID breaks ties.
    // This order must stay equal to FirstDividerQuery.
    auto rows = db().openQuery(
        QStringLiteral("SELECT TabID, TabName FROM Tab ORDER BY COALESCE(TabName, '') COLLATE NOCASE, TabID"));
    for (; !rows->eof(); rows->moveNext())
        list << Divider{rows->text(0), rows->text(1)};
    return list;
}

bool ensureFirstDivider()
{
    data::Transaction tx(db());
    // The count is read inside the transaction, so the check and the insert form one unit.
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tab")).toLongLong() > 0)
        return false;
    db().execute(QStringLiteral("INSERT INTO Tab (TabID, TabName) VALUES (?1, NULL)"), {data::FormatID(1)});
    tx.commit();
    return true;
}

QString nextDividerId()
{
    int count = 1;
    // Walks identifiers upward until one is not the next number. With 000001, 000002 and 000004,
    // the loop stops at 000004 with count 3. An empty table gives 1.
    for (const QString &id : column(QStringLiteral("SELECT TabID FROM Tab ORDER BY TabID"), {})) {
        if (id.toInt() != count)
            break;
        ++count;
    }
    return data::FormatID(count);
}

QString addDivider()
{
    data::Transaction tx(db());
    // The identifier is picked inside the transaction, so the choice and its insert form one unit.
    const QString id = nextDividerId();
    db().execute(QStringLiteral("INSERT INTO Tab (TabID, TabName) VALUES (?1, NULL)"), {id});
    tx.commit();
    return id;
}

void renameDivider(const QString &tabId, const QString &name)
{
    db().execute(QStringLiteral("UPDATE Tab SET TabName = ?2 WHERE TabID = ?1"), {tabId, storedText(cutName(name))});
}

void deleteDivider(const QString &tabId)
{
    data::Transaction tx(db());
    // Album identifiers are collected before their rows go, so they can be announced as deleted
    // after the commit. Albums whose TabID is Null or unknown are not selected here.
    const QStringList albums = column(QStringLiteral("SELECT SelectionID FROM Selection WHERE TabID = ?1"), {tabId});
    for (const QString &album : albums)
        deleteAlbumRows(album);
    db().execute(QStringLiteral("DELETE FROM Tab WHERE TabID = ?1"), {tabId});
    tx.commit();
    changes().announceAlbums({}, albums);
}

QList<AlbumIcon> albumsOnDivider(const QString &tabId)
{
    QList<AlbumIcon> icons;
    // Besides its own albums, the divider that FirstDividerQuery picks also takes albums whose
    // TabID is Null or names no Tab row.
    auto rows =
        db().openQuery(QStringLiteral("SELECT SelectionID, AlbumName, AlbumSize, AlbumImage FROM Selection "
                                      "WHERE TabID = ?1 OR ((TabID IS NULL OR TabID NOT IN (SELECT TabID FROM Tab)) "
                                      "AND ?1 = (")
                           + FirstDividerQuery + QStringLiteral(")) ORDER BY AlbumName, SelectionID"),
                       {tabId});
    for (; !rows->eof(); rows->moveNext())
        icons << AlbumIcon{rows->text(0), rows->text(1), countOf(rows->text(2)), rows->text(3)};
    return icons;
}

QString dividerOfAlbum(const QString &selectionId)
{
    return db().scalar(QStringLiteral("SELECT TabID FROM Selection WHERE SelectionID = ?1"), {selectionId}).toString();
}

QString albumName(const QString &selectionId)
{
    return db()
        .scalar(QStringLiteral("SELECT AlbumName FROM Selection WHERE SelectionID = ?1"), {selectionId})
        .toString();
}

void renameAlbum(const QString &selectionId, const QString &name)
{
    updateAlbum(QStringLiteral("UPDATE Selection SET AlbumName = ?2 WHERE SelectionID = ?1"), selectionId,
                storedText(cutName(name)));
}

void moveAlbum(const QString &selectionId, const QString &tabId)
{
    updateAlbum(QStringLiteral("UPDATE Selection SET TabID = ?2 WHERE SelectionID = ?1"), selectionId, tabId);
}

void setAlbumImage(const QString &selectionId, const QString &imagePath)
{
    updateAlbum(QStringLiteral("UPDATE Selection SET AlbumImage = ?2 WHERE SelectionID = ?1"), selectionId,
                storedText(imagePath));
}

QList<AlbumPhoto> albumPhotos(const QString &selectionId)
{
    QList<AlbumPhoto> photos;
    // The join leaves out links whose card is gone, and rows follow SelectionPhoto's rowid order.
    auto rows = db().openQuery(QStringLiteral("SELECT p.PhotoID, p.FileName, p.FolderName FROM Photo p "
                                              "JOIN SelectionPhoto s ON s.PhotoID = p.PhotoID "
                                              "WHERE s.SelectionID = ?1 ORDER BY s.rowid"),
                               {selectionId});
    // linked tests the raw column values for Null rather than their texts.
    for (; !rows->eof(); rows->moveNext())
        photos << AlbumPhoto{rows->text(0), rows->text(1), rows->text(2),
                             !rows->value(1).isNull() && !rows->value(2).isNull()};
    return photos;
}

qint64 albumPhotoCount(const QString &selectionId)
{
    // Counts link rows directly, so a link whose card is gone still counts here though
    // albumPhotos() leaves it out.
    return db()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM SelectionPhoto WHERE SelectionID = ?1"), {selectionId})
        .toLongLong();
}

} // namespace snv::catalogue
