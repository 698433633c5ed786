/*
 * Brings an open data set up to the program's template. UpgradeDataSet first refuses a file that
 * lacks any of the first tables. It then reads the recorded version from the header's user_version
 * and asks FindSchemaGap what the template has that the file lacks. When nothing is lacking it
 * only raises an older version number, and when something is lacking in a newer data set it
 * throws. Otherwise it makes and checks a backup copy, then adds the tables, fields and indexes
 * and records the version in one transaction. The test points mark the moments between the copy,
 * the changes and the commit.
 */
#include "schemaupgrade.h"

#include "app/appcontext.h"
#include "backupfolder.h"
#include "durablefile.h"
#include "engine/database.h"
#include "engine/engineerror.h"
#include "engine/workspace.h"
#include "onlinecopy.h"
#include "schemabuilder.h"
#include "testpoint.h"

#include <QFileInfo>
#include <QSettings>

namespace snv::data {

namespace {

// Tables every data set has had from the first version on: one without them was left unfinished
// or is damaged, and is not made up by an upgrade.
const QStringList FirstTables{
    QStringLiteral("Photo"),           QStringLiteral("People"),     QStringLiteral("PhotoPeople"),
    QStringLiteral("Occasion"),        QStringLiteral("Selection"),  QStringLiteral("SelectionPhoto"),
    QStringLiteral("SelectionPeople"), QStringLiteral("Tab"),        QStringLiteral("Parameter"),
    QStringLiteral("PhotoID"),         QStringLiteral("OccasionID"), QStringLiteral("PeopleID"),
    QStringLiteral("SelectionID"),
};

// Compares case-insensitively, so a field whose name differs only in letter case counts as present
// and is not added a second time; hasIndex below does the same for indexes.
bool hasField(const TableDef &table, const QString &field)
{
    for (const FieldDef &f : table.fields)
        if (f.name.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool hasIndex(const TableDef &table, const QString &index)
{
    for (const IndexDef &ix : table.indexes)
        if (ix.name.compare(index, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The backup made before an upgrade holds the data set file alone: an upgrade changes nothing else.
void backUpBeforeUpgrade(Database &db)
{
    BackupFolder folder(QStringLiteral("Before upgrade"));
    // Counted before the copy is made, so that CheckDatabaseCopy can compare the copy's tables
    // against the rows the data set had.
    const QHash<QString, qint64> counts = TableRowCounts(db);
    const QString copy = folder.filePath(QFileInfo(db.fileName()).fileName());
    {
        // Kept in its own block, so the copy object is gone before the file is flushed to disk and
        // checked.
        OnlineCopy online(db, copy);
        online.finish();
    }
    FlushToDisk(copy);
    TestPoint("upgrade.copied");
    // An empty text means the copy passed. Any other text stops the upgrade here, before the data
    // set has been changed.
    const QString problem = CheckDatabaseCopy(copy, counts);
    if (!problem.isEmpty())
        throw EngineError(jet::DiskIo, problem,
                          QStringLiteral("The data set was not upgraded: the backup made first in '%1' failed its "
                                         "check. %2")
                              .arg(BackupsFolder(), problem));
    // The record keeps the row counts under the copy's file name and is written into the backup
    // folder's settings by the callback finish runs.
    BackupRecord record;
    record.rows.insert(QFileInfo(copy).fileName(), counts);
    folder.finish(QStringLiteral("Passed"), true, [&record](QSettings &ini) { WriteBackupRecord(ini, record); });
}

} // namespace

QStringList SchemaGap::describe() const
{
    // The items come in the order of the three lists: all tables first, then fields, then indexes.
    QStringList items;
    for (const TableDef &t : tables)
        items << QStringLiteral("table %1").arg(t.name);
    for (const auto &[table, field] : fields)
        items << QStringLiteral("field %1.%2").arg(table, field.name);
    for (const auto &[table, index] : indexes)
        items << QStringLiteral("index %1.%2").arg(table, index.name);
    return items;
}

SchemaGap FindSchemaGap(Workspace &workspace, Database &db, const QString &databaseKey)
{
    // The template rows file must be in the program folder. Its absence is reported as a missing
    // program file, not as a gap in the data set.
    const QString rows = app::ctx().programFolder + TemplateRowsFileName;
    if (!QFileInfo::exists(rows))
        throw EngineError(jet::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(rows),
                          programFileMissing(rows));
    SchemaGap gap;
    // A table the file lacks goes into the gap whole, and the loop skips it with continue, so its
    // fields and indexes are not listed a second time. A table the file has is compared field by
    // field and index by index.
    for (const TableDef &wanted : TemplateTables(workspace, databaseKey)) {
        if (!db.hasTable(wanted.name)) {
            gap.tables << wanted;
            continue;
        }
        const TableDef present = db.tableDef(wanted.name);
        for (const FieldDef &field : wanted.fields)
            if (!hasField(present, field.name))
                gap.fields << std::pair{present.name, field};
        for (const IndexDef &index : wanted.indexes)
            if (!hasIndex(present, index.name))
                gap.indexes << std::pair{present.name, index};
    }
    return gap;
}

// Opens no transaction of its own. Tables come first, so that fields and indexes are only ever
// added to tables that exist by then.
void CloseSchemaGap(Database &db, const SchemaGap &gap)
{
    for (const TableDef &table : gap.tables)
        db.createTable(table);
    for (const auto &[table, field] : gap.fields)
        db.addField(table, field);
    // Indexes last: one may cover a field added just now.
    for (const auto &[table, index] : gap.indexes)
        db.createIndex(table, index);
}

int SchemaVersionOf(Database &db)
{
    return db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

void SetSchemaVersion(Database &db, int version)
{
    // A pragma takes no bound value; the number is ours.
    db.execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

void UpgradeDataSet(Workspace &workspace, Database &db)
{
    // Checked before anything else, so a damaged or unfinished file is refused rather than filled
    // up from the template.
    for (const QString &table : FirstTables)
        if (!db.hasTable(table))
            throw EngineError(
                jet::InputTableMissing,
                QStringLiteral("The database engine cannot find the input table or query '%1'.").arg(table));
    const int version = SchemaVersionOf(db);
    const SchemaGap gap = FindSchemaGap(workspace, db, TemplateKeyFor(db.fileName()));
    // Example with CurrentSchemaVersion 2: a version-1 file that lacks nothing gets version 2 with
    // no backup made, and a version-3 file that lacks nothing stays at 3.
    if (gap.isEmpty()) {
        // Never downgraded: a newer data set keeps its version.
        if (version < CurrentSchemaVersion)
            SetSchemaVersion(db, CurrentSchemaVersion);
        return;
    }
    // Reached only when something is lacking. Example: a version-3 file lacking a field is
    // refused, and the technical message lists what is missing through describe.
    if (version > CurrentSchemaVersion)
        throw EngineError(jet::UnrecognizedFormat,
                          QStringLiteral("'%1' is of data-set version %2, newer than %3, and lacks %4.")
                              .arg(db.fileName())
                              .arg(version)
                              .arg(CurrentSchemaVersion)
                              .arg(gap.describe().join(QStringLiteral(", "))),
                          QStringLiteral(
                              "'%1' was made by a newer version of Snapvale (data-set version %2), which this "
                              "version cannot use: it knows data sets up to version %3. Open it with a "
                              "newer Snapvale.")
                              .arg(db.fileName())
                              .arg(version)
                              .arg(CurrentSchemaVersion));
    // A failed or unchecked backup throws here, so the data set has not been touched.
    backUpBeforeUpgrade(db);
    // The version is set inside the same transaction as the changes, so the commit records both
    // together.
    Transaction tx(db);
    CloseSchemaGap(db, gap);
    TestPoint("upgrade.changed");
    SetSchemaVersion(db, CurrentSchemaVersion);
    tx.commit();
    TestPoint("upgrade.done");
}

} // namespace snv::data
