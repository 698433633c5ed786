#include "compaction.h"

#include "app/appcontext.h"
#include "credentials.h"
#include "dataset.h"
#include "durablefile.h"
#include "engine/engineerror.h"
#include "engine/filehold.h"
#include "engine/workspace.h"
#include "imagestore.h"
#include "schemabuilder.h"
#include "testpoint.h"

#include <QFile>
#include <QFileInfo>

namespace snv::data {

namespace {

using Row = QVariantList;

Row readRow(const Recordset &in, const QStringList &fields)
{
    Row row;
    for (const QString &f : fields)
        row << in.value(f);
    return row;
}

void writeRow(Recordset &out, const QStringList &fields, const Row &row)
{
    out.addNew();
    for (int i = 0; i < fields.size(); ++i)
        out.setValue(fields.at(i), row.at(i));
    out.update();
}

// Copies the readable rows of one table in their natural order: forwards up to the first
// damaged page, then backwards from the end down to it. Returns false when rows were lost.
bool salvageTable(Database &from, Database &to, const QString &table)
{
    QStringList fields;
    for (const FieldDef &f : to.tableDef(table).fields)
        fields << f.name;
    auto in = from.openTable(table);
    for (const QString &f : std::as_const(fields))
        if (!in->hasField(f))
            return false;
    auto out = to.openTable(table);
    Bookmark lastGood = 0;
    try {
        for (; !in->eof(); in->moveNext()) { // a table opens on its first record
            writeRow(*out, fields, readRow(*in, fields));
            lastGood = in->bookmark();
        }
        return true;
    } catch (const EngineError &) {}
    QList<Row> tail;
    try {
        for (in->moveLast(); !in->bof() && in->bookmark() > lastGood; in->movePrevious())
            tail.prepend(readRow(*in, fields));
    } catch (const EngineError &) {}
    for (const Row &row : std::as_const(tail))
        writeRow(*out, fields, row);
    return false;
}

// Builds `target` from the template and copies into it, table by table, what `source` still
// lets read. Returns the tables that lost rows; throws when nothing at all can be read.
QStringList salvage(Workspace &workspace, const QString &source, const QString &target, const QString &connect)
{
    BuildFromTemplate(workspace, target, DataSetFileName);
    auto from = workspace.openDatabase(source, {true, false, false}, connect);
    auto to = workspace.openDatabase(target, {}, connect);
    QStringList damaged;
    for (const QString &table : to->tableNames()) {
        bool complete = false;
        Transaction tx(*to);
        try {
            complete = from->hasTable(table) && salvageTable(*from, *to, table);
        } catch (const EngineError &) {
            // The table cannot be opened at all: it stays empty in the new file.
        }
        tx.commit();
        if (!complete)
            damaged << table;
    }
    Workspace::copyDatabasePassword(*from, *to);
    to->scalar(QStringLiteral("PRAGMA journal_mode = DELETE"));
    return damaged;
}

} // namespace

QStringList CompactDataSetFile(QList<StoreFileRepair> *storeRepairs)
{
    const QString source = app::ctx().dataPath + DataSetFileName;
    const QString target = app::ctx().dataPath + CompactedFileName;

    // No other process may open the data set from the copy until the copy has replaced it:
    // what it saved in between would be lost with the file it saved it in.
    const auto hold = HoldFileExclusively(source);
    if (!RemoveDatabaseFile(target)) {
        const QString setup = QFileInfo(target).isDir()
            ? QStringLiteral("Snapvale compacts the data set into '%1', but a folder of that name is in the way. "
                             "Move or rename that folder, then compact again.")
                  .arg(target)
            : cannotWriteTo(target, QStringLiteral("the file left by an earlier compaction cannot be deleted"));
        throw EngineError(jet::DiskIo, QStringLiteral("Could not delete '%1'.").arg(target), setup);
    }
    const auto workspace = LogOnWorkspace();
    const QString connect = engineCredentials().connectText();
    QStringList damaged;
    try {
        try {
            workspace->compactDatabase(source, target, connect);
        } catch (const EngineError &e) {
            if (e.number() != jet::Corrupt)
                throw;
            RemoveDatabaseFile(target);
            damaged = salvage(*workspace, source, target, connect);
        }
        FlushToDisk(target);
    } catch (const EngineError &) {
        RemoveDatabaseFile(target);
        throw;
    }
    // A log left beside the original would be replayed into the new file: never swap then.
    if (QFile::exists(source + QStringLiteral("-wal")))
        throw EngineError(jet::DiskIo, QStringLiteral("'%1' is still in use.").arg(source));
    TestPoint("compaction.copied");
    // The copy is held before it takes the data set's name, and until the store's work is done:
    // a second copy of the program that opened it in between would find the store in use.
    const auto copyHold = HoldFileExclusively(target);
    // One rename replaces the data set: at every moment one complete "Snapvale.cfg" exists.
    ReplaceFile(target, source);
    TestPoint("compaction.renamed");
    const QList<StoreFileRepair> repairs = RepairStoreFiles(*workspace);
    if (storeRepairs)
        *storeRepairs = repairs;
    ReclaimUnlistedImages(*workspace);
    return damaged;
}

} // namespace snv::data
