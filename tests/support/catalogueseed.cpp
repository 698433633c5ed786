/*
 * Writes catalogue rows for tests into the current data set. Rows with a chosen identifier go
 * through insertRow, which builds an INSERT from a table name, the identifier field and a field
 * map, and binds every value. Rows without one take data::NextID and return it. Named occasions
 * and people go through the catalogue's appendName instead. failOn and stopFailing add and drop a
 * trigger that makes one kind of change on a table abort.
 */
#include "catalogueseed.h"

#include "catalogue/librarykind.h"
#include "catalogue/names.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/statement.h"
#include "data/identifiers.h"

namespace snv::test {

namespace {
// Looked up on every call, so the helpers follow the data set that is current at the time.
data::Database &db()
{
    return data::currentDataSet().db();
}
QVariant nullIfEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Table and field names come from the tests themselves; the values are bound.
void insertRow(const QString &table, const QString &idField, const QString &id, const QVariantMap &fields)
{
    // The identifier is always the first column and the first bound value. The map's fields follow
    // in key order, since QVariantMap is sorted by key.
    QStringList names{idField};
    QVariantList values{id};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        names << it.key();
        values << it.value();
    }
    QStringList marks;
    // One numbered placeholder per value: an identifier and two fields give "?1,?2,?3".
    for (int i = 1; i <= values.size(); ++i)
        marks << QStringLiteral("?%1").arg(i);
    // For example, insertRow("Tab", "TabID", id, {{"TabName", n}}) runs INSERT INTO Tab
    // (TabID,TabName) VALUES (?1,?2) with id and n bound.
    db().cached(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')))
        .execute(values);
}
} // namespace

QString idText(int id)
{
    // Goes through data::FormatID, so tests compare identifiers in the data set's own text form.
    return data::FormatID(id);
}

QString addOccasion(const QString &name)
{
    // appendName returns the new number, which is formatted here so the caller gets the identifier
    // text.
    return idText(catalogue::appendName(catalogue::occasionKind(), name));
}

void addOccasion(int id, const QVariant &name)
{
    insertRow(QStringLiteral("Occasion"), QStringLiteral("OccasionID"), idText(id),
              {{QStringLiteral("Occasion"), name}});
}

QString addPerson(const QString &name)
{
    return idText(catalogue::appendName(catalogue::peopleKind(), name));
}

void addPerson(int id, const QString &name)
{
    insertRow(QStringLiteral("People"), QStringLiteral("PeopleID"), idText(id), {{QStringLiteral("Name"), name}});
}

QString addCard(const QVariantMap &fields, const QStringList &people)
{
    // The identifier is taken before the row is written, and then each person is linked in the
    // order given.
    const QString id = data::NextID(QStringLiteral("PhotoID"));
    insertRow(QStringLiteral("Photo"), QStringLiteral("PhotoID"), id, fields);
    for (const QString &person : people)
        linkPerson(LinkOf::Card, id, person);
    return id;
}

void addCard(int id, const QVariantMap &fields)
{
    insertRow(QStringLiteral("Photo"), QStringLiteral("PhotoID"), idText(id), fields);
}

QString addAlbum(const QVariant &name, const QVariant &size, const QVariant &tabId, const QStringList &cards)
{
    const QString id = data::NextID(QStringLiteral("SelectionID"));
    insertRow(QStringLiteral("Selection"), QStringLiteral("SelectionID"), id,
              {{QStringLiteral("AlbumName"), name},
               {QStringLiteral("AlbumSize"), size},
               {QStringLiteral("TabID"), tabId}});
    // Each card becomes one SelectionPhoto row, repeats included. AlbumSize keeps the value passed
    // in.
    for (const QString &card : cards)
        db().execute(QStringLiteral("INSERT INTO SelectionPhoto (SelectionID, PhotoID) VALUES (?1, ?2)"), {id, card});
    return id;
}

void addAlbum(int id, const QVariantMap &fields)
{
    insertRow(QStringLiteral("Selection"), QStringLiteral("SelectionID"), idText(id), fields);
}

QString addTab(const QString &name)
{
    // The new tab's number is the count of tabs plus one: with three tabs there, the new one gets
    // 4.
    const int id = int(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tab")).toLongLong()) + 1;
    addTab(id, name);
    return idText(id);
}

void addTab(int id, const QString &name)
{
    insertRow(QStringLiteral("Tab"), QStringLiteral("TabID"), idText(id), {{QStringLiteral("TabName"), name}});
}

void linkPerson(LinkOf owner, const QString &ownerId, const QString &personId)
{
    // Card links go to PhotoPeople, album links to SelectionPeople.
    if (owner == LinkOf::Card)
        db().execute(QStringLiteral("INSERT INTO PhotoPeople (PhotoID, PeopleID) VALUES (?1, ?2)"),
                     {ownerId, personId});
    else
        db().execute(QStringLiteral("INSERT INTO SelectionPeople (SelectionID, PeopleID) VALUES (?1, ?2)"),
                     {ownerId, personId});
}

void linkPerson(LinkOf owner, int ownerId, int personId)
{
    linkPerson(owner, idText(ownerId), idText(personId));
}

void setNextId(const QString &kind, int next)
{
    // Deletes every row of the table named after the kind, then handBackId writes `next` as its
    // single row.
    db().execute(QStringLiteral("DELETE FROM %1").arg(kind));
    handBackId(kind, next);
}

void handBackId(const QString &kind, int id)
{
    // The table and its only column share the kind's name: kind "PhotoID" writes one PhotoID row
    // into the table PhotoID.
    insertRow(kind, kind, idText(id), {});
}

void failOn(const QString &table, const QString &event)
{
    // The trigger is named fail_<table>, the name stopFailing drops. RAISE(ABORT) fails the
    // statement and backs out that statement's changes.
    db().execute(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")
                     .arg(table, event));
}

void stopFailing(const QString &table)
{
    // Without IF EXISTS, dropping a trigger that failOn never made is an SQL error.
    db().execute(QStringLiteral("DROP TRIGGER fail_%1").arg(table));
}

void addDivider(const QString &tabId, const QVariant &name)
{
    db().execute(QStringLiteral("INSERT INTO Tab (TabID, TabName) VALUES (?1, ?2)"), {tabId, name});
}

QString addAlbumOnDivider(const QString &tabId, const QString &name, const QVariant &size, const QVariant &image)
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
    db().execute(QStringLiteral("INSERT INTO SelectionPhoto (SelectionID, PhotoID) VALUES (?1, ?2)"),
                 {selectionId, photoId});
    // Same counting as in albumrows: a Null size becomes "1" after the first listing.
    db().execute(QStringLiteral(
                     "UPDATE Selection SET AlbumSize = CAST(CAST(COALESCE(AlbumSize, '0') AS INTEGER) + 1 AS TEXT) "
                     "WHERE SelectionID = ?1"),
                 {selectionId});
}

void addAlbumPerson(const QString &selectionId, const QString &peopleId)
{
    db().execute(QStringLiteral("INSERT INTO SelectionPeople (SelectionID, PeopleID) VALUES (?1, ?2)"),
                 {selectionId, peopleId});
}

qint64 rowCount(const QString &sql, const QVariantList &params)
{
    return db().scalar(sql, params).toLongLong();
}

} // namespace snv::test
