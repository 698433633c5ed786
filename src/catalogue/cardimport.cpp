/*
 * Writes a card that arrives from outside into the catalogue, all in one transaction: the Photo
 * row under a new PhotoID, its occasion and people found by name or added, and the PhotoPeople
 * links. Before anything is stored, each text is cut to the size that the table definition gives
 * its field. The identifiers of occasions and people made along the way are collected and
 * announced only after the commit, and then the new card is announced. setImportedImage later
 * points the card at its image through relinkCard.
 */
#include "cardimport.h"

#include "cards.h"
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

// `text` no longer than the defined size of `table`.`field` (memo fields have none).
QString cutToField(const QString &table, const QString &field, const QString &text)
{
    for (const data::FieldDef &f : db().tableDef(table).fields)
        if (f.name.compare(field, Qt::CaseInsensitive) == 0 && f.type == data::FieldType::Text && f.size > 0)
            return text.left(f.size);
    return text;
}

QVariant storedText(const QString &text)
{
    // An empty text becomes Null, so an emptied field is stored as Null, not as an empty string.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The occasion's identifier; `added` is set when a new occasion was made for it.
QString occasionNamed(const QString &name, QList<int> &added)
{
    // The name is cut before the comparison, so a long name still matches the stored name, which
    // was cut the same way.
    const QString cut = cutToField(QStringLiteral("Occasion"), QStringLiteral("Occasion"), name);
    // Every occasion is read and compared here, ignoring case. Because the rows come in OccasionID
    // order, the lowest identifier wins when two names match.
    auto rows = db().openQuery(QStringLiteral("SELECT OccasionID, Occasion FROM Occasion WHERE OccasionID IS NOT NULL "
                                              "ORDER BY OccasionID"));
    for (; !rows->eof(); rows->moveNext())
        if (rows->text(1).compare(cut, Qt::CaseInsensitive) == 0)
            return rows->text(0);
    const QString id = data::NextID(QStringLiteral("OccasionID"));
    db().execute(QStringLiteral("INSERT INTO Occasion (OccasionID, Occasion) VALUES (?1, ?2)"), {id, cut});
    // The new number is collected so that it can be announced after the commit.
    added << id.toInt();
    return id;
}

QString personNamed(const QString &name, QList<int> &added)
{
    const QString cut = cutToField(QStringLiteral("People"), QStringLiteral("Name"), name);
    // Here the match is left to the engine's comparison of Name. When names repeat, ORDER BY with
    // LIMIT 1 picks the lowest PeopleID.
    const QVariant found =
        db().scalar(QStringLiteral("SELECT PeopleID FROM People WHERE Name = ?1 AND PeopleID IS NOT NULL "
                                   "ORDER BY PeopleID LIMIT 1"),
                    {cut});
    if (!found.isNull())
        return found.toString();
    const QString id = data::NextID(QStringLiteral("PeopleID"));
    db().execute(QStringLiteral("INSERT INTO People (PeopleID, Name) VALUES (?1, ?2)"), {id, cut});
    added << id.toInt();
    return id;
}

void announceAdded(NameTable table, const QList<int> &ids)
{
    // An empty list announces nothing.
    if (ids.isEmpty())
        return;
    NameChange change;
    change.table = table;
    change.added = ids;
    changes().announceNames(change);
}

} // namespace

QString addImportedCard(const ImportedCard &card)
{
    data::Transaction tx(db());
    const QString photoId = data::NextID(QStringLiteral("PhotoID"));
    QList<int> newOccasions, newPeople;
    // PhotoID and OccasionID come first. The loop skips any field whose name matches a listed
    // column, ignoring case, so a caller's field of either name cannot add a second column.
    QStringList columns{QStringLiteral("PhotoID"), QStringLiteral("OccasionID")};
    QVariantList values{photoId,
                        card.occasion.isEmpty() ? QVariant() : QVariant(occasionNamed(card.occasion, newOccasions))};
    // Column names come from the table's own definition, never from the caller's text.
    for (const data::FieldDef &f : db().tableDef(QStringLiteral("Photo")).fields) {
        // Only fields in the Photo definition are looked up. A caller's key that is spelled
        // differently from the definition is never written.
        const auto it = card.fields.constFind(f.name);
        if (it == card.fields.cend() || columns.contains(f.name, Qt::CaseInsensitive))
            continue;
        columns << f.name;
        values << storedText(cutToField(QStringLiteral("Photo"), f.name, *it));
    }
    QStringList marks;
    // The placeholders are numbered to pair with values one by one: three columns give ?1,?2,?3.
    for (int i = 1; i <= values.size(); ++i)
        marks << QStringLiteral("?%1").arg(i);
    db().execute(QStringLiteral("INSERT INTO Photo (%1) VALUES (%2)")
                     .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                 values);
    QStringList linked;
    for (const QString &name : card.people) {
        // Empty names are skipped. `linked` stops a repeated name, or two names that resolve to
        // one PeopleID, from adding a second PhotoPeople row.
        if (name.isEmpty())
            continue;
        const QString personId = personNamed(name, newPeople);
        if (linked.contains(personId))
            continue;
        db().execute(QStringLiteral("INSERT INTO PhotoPeople (PhotoID, PeopleID) VALUES (?1, ?2)"),
                     {photoId, personId});
        linked << personId;
    }
    tx.commit();
    // The announcements come after the commit. A step that throws before the commit skips them, so
    // no new names or card are announced.
    announceAdded(NameTable::Occasion, newOccasions);
    announceAdded(NameTable::People, newPeople);
    changes().announceCards({photoId}, {}, {});
    return photoId;
}

void setImportedImage(const QString &photoId, const QString &fileName, const QString &folderName)
{
    // Both texts are cut to the Photo field sizes before relinkCard writes them and announces the
    // card as changed.
    relinkCard(photoId, cutToField(QStringLiteral("Photo"), QStringLiteral("FileName"), fileName),
               cutToField(QStringLiteral("Photo"), QStringLiteral("FolderName"), folderName));
}

} // namespace snv::catalogue
