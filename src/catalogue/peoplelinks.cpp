/*
 * Reads and rewrites the people linked to a card or an album, picking the PhotoPeople or
 * SelectionPeople table from the PeopleLinks value. sqlOf hands back a fixed set of read, delete
 * and insert statements for each table, so both functions run the same code for either kind.
 * Writing deletes every link of the key and then inserts the wanted ones one by one, leaving the
 * transaction to the caller.
 */
#include "peoplelinks.h"

#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/recordset.h"
#include "data/identifiers.h"

namespace snv::catalogue {

namespace {

struct LinkSql {
    QString read, remove, insert;
};

const LinkSql &sqlOf(PeopleLinks links)
{
    // The join to People drops links whose person row is gone, and ordering by rowid returns links
    // in the order they were inserted.
    static const LinkSql card{QStringLiteral("SELECT l.PeopleID FROM PhotoPeople l JOIN People p ON p.PeopleID = "
                                             "l.PeopleID WHERE l.PhotoID = ?1 ORDER BY l.rowid"),
                              QStringLiteral("DELETE FROM PhotoPeople WHERE PhotoID = ?1"),
                              QStringLiteral("INSERT INTO PhotoPeople (PhotoID, PeopleID) VALUES (?1, ?2)")};
    static const LinkSql album{QStringLiteral("SELECT l.PeopleID FROM SelectionPeople l JOIN People p ON p.PeopleID = "
                                              "l.PeopleID WHERE l.SelectionID = ?1 "
                                              "ORDER BY l.rowid"),
                               QStringLiteral("DELETE FROM SelectionPeople WHERE SelectionID = ?1"),
                               QStringLiteral("INSERT INTO SelectionPeople (SelectionID, PeopleID) VALUES (?1, ?2)")};
    // Any value other than OfCard selects the album statements.
    return links == PeopleLinks::OfCard ? card : album;
}

data::Database &db()
{
    return data::currentDataSet().db();
}

} // namespace

QList<int> readPeopleLinks(PeopleLinks links, const QString &key)
{
    QList<int> people;
    auto rows = db().openQuery(sqlOf(links).read, {key});
    for (; !rows->eof(); rows->moveNext())
        people << rows->text(0).toInt();
    return people;
}

void writePeopleLinks(PeopleLinks links, const QString &key, const QList<int> &people)
{
    const LinkSql &sql = sqlOf(links);
    db().execute(sql.remove, {key});
    QList<int> written;
    for (int id : people) {
        // Ids are stored as FormatID text, so the existence check and the insert use that form,
        // while duplicates are caught on the int.
        const QString text = data::FormatID(id);
        // A person already written or missing from People is skipped: for [4, 9, 4] with 9
        // missing, only 4 is written, once.
        if (written.contains(id)
            || db().scalar(QStringLiteral("SELECT COUNT(*) FROM People WHERE PeopleID = ?1"), {text}).toInt() == 0)
            continue;
        db().execute(sql.insert, {key, text});
        written << id;
    }
}

} // namespace snv::catalogue
