/*
 * Carries out the library commands for both kinds on the current data set's database. Table and
 * field names come from the LibraryKind, while identifiers and names are bound as parameters.
 * Identifiers are numbers outside and FormatID text in SQL. Each write builds a NameChange for the
 * kind and announces it through Changes after its commit. renameName refreshes the shared
 * recordset after writing.
 */
#include "names.h"

#include "changes.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/statement.h"
#include "data/identifiers.h"

namespace snv::catalogue {

using data::Database;
using data::FormatID;
using data::Transaction;

namespace {

Database &db()
{
    return data::currentDataSet().db();
}

qint64 countOf(const ReferenceTable &refs, const LibraryKind &kind, const QString &id)
{
    // Counts rows of the given table whose identifier field holds the id: card rows for occasions,
    // link rows for people.
    return db()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?1").arg(refs.table, kind.idField), {id})
        .toLongLong();
}

void repoint(const ReferenceTable &refs, const LibraryKind &kind, const QString &target, const QString &merged)
{
    // With link rows, first drops the merged links of owners already linked to the target. For
    // example, merging 7 into 5 when card P links both deletes (P,7), so no second (P,5) appears.
    if (!refs.ownerField.isEmpty())
        db().execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?2 AND %3 IN (SELECT %3 FROM %1 WHERE %2 = ?1)")
                         .arg(refs.table, kind.idField, refs.ownerField),
                     {target, merged});
    db().execute(QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %2 = ?2").arg(refs.table, kind.idField), {target, merged});
}

void unlink(const ReferenceTable &refs, const LibraryKind &kind, const QString &id)
{
    // Occasion references are blanked to a single space in the card row; people link rows are
    // deleted.
    if (refs.ownerField.isEmpty())
        db().execute(QStringLiteral("UPDATE %1 SET %2 = ' ' WHERE %2 = ?1").arg(refs.table, kind.idField), {id});
    else
        db().execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(refs.table, kind.idField), {id});
}

// Removes the name's row and gives its identifier back for re-use.
void dropRow(const LibraryKind &kind, const QString &id)
{
    db().execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(kind.table, kind.idField), {id});
    // The free-identifier table and its column are both named after idField.
    db().execute(QStringLiteral("INSERT INTO %1 (%1) VALUES (?1)").arg(kind.idField), {id});
}

NameChange changeOf(const LibraryKind &kind)
{
    NameChange change;
    // Tells the kinds apart by the address of the static occasionKind() object; any other kind
    // counts as People.
    change.table = &kind == &occasionKind() ? NameTable::Occasion : NameTable::People;
    return change;
}

} // namespace

QList<NamedId> readNames(const LibraryKind &kind, bool byName)
{
    // Kinds that keep incomplete rows read straight from the database. The others go through the
    // shared recordset, so incomplete rows can be deleted on the way.
    if (!kind.dropIncompleteOnLoad) {
        // One statement walked once: the shared recordset would copy every row first.
        const QString order = byName ? kind.nameField : kind.idField;
        data::Statement rows(
            db().handle(),
            QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4").arg(kind.idField, kind.nameField, kind.table, order));
        QList<NamedId> names;
        while (rows.step())
            names.append({rows.columnText(0).toInt(), rows.columnText(1)});
        return names;
    }
    data::Recordset &rs = kind.recordset();
    rs.setIndex(kind.idField);
    const int idField = rs.fieldIndex(kind.idField);
    const int nameField = rs.fieldIndex(kind.nameField);
    QList<NamedId> names;
    // moveFirst is called only when there is a row to move to.
    if (rs.recordCount() > 0)
        rs.moveFirst();
    for (; !rs.eof(); rs.moveNext()) {
        if (kind.dropIncompleteOnLoad && (rs.value(idField).isNull() || rs.value(nameField).isNull()))
            rs.deleteRecord();
        else
            names.append({rs.text(idField).toInt(), rs.text(nameField)});
    }
    return names;
}

QString nameOf(const LibraryKind &kind, int id)
{
    return db()
        .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1").arg(kind.nameField, kind.table, kind.idField),
                {FormatID(id)})
        .toString();
}

int appendName(const LibraryKind &kind, const QString &name)
{
    Transaction tx(db());
    // The identifier is issued inside the transaction, and the row goes in through the shared
    // recordset.
    const QString id = data::NextID(kind.idField);
    data::Recordset &rs = kind.recordset();
    rs.addNew();
    rs.setValue(kind.idField, id);
    rs.setValue(kind.nameField, name);
    rs.update();
    tx.commit();
    NameChange change = changeOf(kind);
    change.added = {id.toInt()};
    changes().announceNames(change);
    return id.toInt();
}

int findOrAppendName(const LibraryKind &kind, const QString &name)
{
    // Of several rows with the name, the lowest identifier in text order is taken.
    const QVariant id = db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1 ORDER BY %1 LIMIT 1")
                                        .arg(kind.idField, kind.table, kind.nameField),
                                    {name});
    return id.isNull() ? appendName(kind, name) : id.toString().toInt();
}

Usage usageOf(const LibraryKind &kind, int id)
{
    const QString text = FormatID(id);
    return {countOf(kind.photoCards, kind, text), countOf(kind.albumCards, kind, text)};
}

void mergeNames(const LibraryKind &kind, int target, const QList<int> &merged)
{
    Transaction tx(db());
    const QString targetId = FormatID(target);
    // Each merged name is repointed in both reference tables before its row is dropped, all in one
    // transaction.
    for (int m : merged) {
        const QString mergedId = FormatID(m);
        repoint(kind.photoCards, kind, targetId, mergedId);
        repoint(kind.albumCards, kind, targetId, mergedId);
        dropRow(kind, mergedId);
    }
    tx.commit();
    NameChange change = changeOf(kind);
    // The target is left out of the announcement, since following it leads back to itself.
    for (int m : merged)
        if (m != target)
            change.merged.insert(m, target);
    changes().announceNames(change);
}

std::optional<QList<int>> renameName(const LibraryKind &kind, const QString &oldName, const QString &newName)
{
    Transaction tx(db());
    // Take renaming "anna" to "Anna" when names compare without case. The "anna" row also matches
    // oldName and is excluded, so the check counts 0. Another row named "Anna" would count 1, and
    // nullopt returns before the commit.
    const QString named = QStringLiteral("FROM %1 WHERE %2 = ?1").arg(kind.table, kind.nameField);
    // Names compare without regard to case: the name's own row does not stand in the way of a
    // change of case only.
    if (db().scalar(QStringLiteral("SELECT COUNT(*) ") + named + QStringLiteral(" AND NOT %1 = ?2").arg(kind.nameField),
                    {newName, oldName})
            .toLongLong()
        > 0)
        return std::nullopt;
    QList<int> ids;
    // Identifiers are read before the update, while the rows still match oldName.
    auto rows = db().openQuery(QStringLiteral("SELECT %1 ").arg(kind.idField) + named, {oldName});
    for (; !rows->eof(); rows->moveNext())
        ids.append(rows->text(0).toInt());
    db().execute(QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %2 = ?2").arg(kind.table, kind.nameField),
                 {newName, oldName});
    tx.commit();
    data::Recordset &rs = kind.recordset();
    rs.setIndex(rs.index()); // let the shared recordset show the new name
    NameChange change = changeOf(kind);
    change.renamed = ids;
    changes().announceNames(change);
    return ids;
}

void deleteName(const LibraryKind &kind, int id)
{
    Transaction tx(db());
    const QString text = FormatID(id);
    // References go first, then the row, all in one transaction; the announcement follows the
    // commit.
    unlink(kind.photoCards, kind, text);
    unlink(kind.albumCards, kind, text);
    dropRow(kind, text);
    tx.commit();
    NameChange change = changeOf(kind);
    change.deleted = {id};
    changes().announceNames(change);
}

} // namespace snv::catalogue
