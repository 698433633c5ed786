/*
 * Builds database files from the template: a copy of the empty template file gets its tables,
 * fields and indexes from the rows that describe them, selected by a key derived from the file
 * name. CreateDatabaseFromTemplate first copies the rows file into the data set, builds under a
 * temporary name and renames only a finished, flushed file. BuildFromTemplate builds in place and
 * reads that data-set copy, so the copy must already be there. LeftUnfinished tells an empty
 * half-built file from one that holds rows.
 */
#include "schemabuilder.h"

#include "app/appcontext.h"
#include "app/filehelpers.h"
#include "credentials.h"
#include "dataset.h"
#include "durablefile.h"
#include "engine/engineerror.h"
#include "engine/workspace.h"
#include "schemaupgrade.h"
#include "testpoint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace snv::data {

namespace {

TableDef tableFromTemplate(Database &rows, const QString &key, const QString &table)
{
    TableDef def{table, {}, {}};
    // Field rows are read in rowid order, so fields keep the template's order.
    auto fields =
        rows.openQuery(QStringLiteral(
                           "SELECT * FROM TableStructure WHERE DatabaseName = ?1 AND TableName = ?2 ORDER BY rowid"),
                       {key, table});
    for (; !fields->eof(); fields->moveNext()) {
        // A zero or negative attribute value is stored as no attributes.
        const int attributes = fields->value(QStringLiteral("FieldAttributes")).toInt();
        def.fields << FieldDef{fields->text(QStringLiteral("FieldName")),
                               FieldType(TemplateTypeCode(fields->text(QStringLiteral("FieldType")))),
                               fields->value(QStringLiteral("FieldSize")).toInt(), attributes > 0 ? attributes : 0,
                               fields->value(QStringLiteral("AllowZeroLength")).toBool()};
    }
    // Consecutive rows with the same index name make one index, fields in row order.
    auto indexes =
        rows.openQuery(QStringLiteral(
                           "SELECT * FROM TableIndex WHERE DatabaseName = ?1 AND TableName = ?2 ORDER BY rowid"),
                       {key, table});
    for (; !indexes->eof(); indexes->moveNext()) {
        const QString name = indexes->text(QStringLiteral("IndexName"));
        // Example: rows (PrimaryKey, ImageID), (PrimaryKey, KeyID), (ByName, ImageName) give two
        // indexes, PrimaryKey on ImageID and KeyID, then ByName on ImageName.
        if (def.indexes.isEmpty() || def.indexes.last().name != name)
            def.indexes << IndexDef{name, {}};
        def.indexes.last().fields << indexes->text(QStringLiteral("FieldName"));
    }
    return def;
}

QList<TableDef> templateTables(Database &rows, const QString &key)
{
    QList<TableDef> defs;
    // Each table comes once, in the order its first field row appears, so tables are created in
    // template order.
    auto tables = rows.openQuery(QStringLiteral("SELECT TableName FROM TableStructure WHERE DatabaseName = ?1 "
                                                "GROUP BY TableName ORDER BY MIN(rowid)"),
                                 {key});
    for (; !tables->eof(); tables->moveNext())
        defs << tableFromTemplate(rows, key, tables->text(QStringLiteral("TableName")));
    return defs;
}

void copyTemplate(const QString &to)
{
    // QFile::copy does not overwrite, so any earlier file at the target is removed first.
    RemoveDatabaseFile(to);
    QFile source(ctx().programFolder + TemplateFileName);
    if (!source.copy(to))
        throw EngineError(
            jet::DiskIo,
            QStringLiteral("Could not copy '%1' to '%2': %3").arg(source.fileName(), to, source.errorString()));
    // Copies of read-only installed files must be writable in the data set.
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
}

void buildTables(Workspace &workspace, const QString &targetPath, const QString &databaseKey)
{
    const QString connect = engineCredentials().connectText();
    auto target = workspace.openDatabase(targetPath, {}, connect);
    // The rows file is read from the data-set folder, which CreateDatabaseFromTemplate fills
    // before building.
    auto rows = workspace.openDatabase(WithTrailingSeparator(ctx().dataPath) + TemplateRowsFileName,
                                       {false, true, false}, connect);
    for (const TableDef &table : templateTables(*rows, databaseKey)) {
        target->createTable(table);
        TestPoint("template.table");
    }
}

// The tables are built; a failure is reported as a data-definition one.
void buildTablesAsDataDefinition(Workspace &workspace, const QString &targetPath, const QString &databaseKey)
{
    try {
        buildTables(workspace, targetPath, databaseKey);
    } catch (EngineError &e) {
        // Setting the area here keeps CreateDatabaseFromTemplate from titling the failure with the
        // file's name instead.
        throw e.inArea(QStringLiteral("General, Data Definition."));
    }
}

} // namespace

int TemplateTypeCode(const QString &typeName)
{
    static const QHash<QString, FieldType> codes{
        {QStringLiteral("dbBoolean"), FieldType::Boolean},
        {QStringLiteral("dbByte"), FieldType::Byte},
        {QStringLiteral("dbInteger"), FieldType::Integer},
        {QStringLiteral("dbLong"), FieldType::Long},
        {QStringLiteral("dbSingle"), FieldType::Single},
        {QStringLiteral("dbDouble"), FieldType::Double},
        {QStringLiteral("dbDate"), FieldType::Date},
        {QStringLiteral("dbText"), FieldType::Text},
        {QStringLiteral("dbLongBinary"), FieldType::LongBinary},
        {QStringLiteral("dbMemo"), FieldType::Memo},
    };
    // Unlisted names, including ones that differ only in case, map to FieldType::Unknown.
    return int(codes.value(typeName, FieldType::Unknown));
}

QString TemplateKeyFor(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    // Examples: "Photos.QRN" gives "QRN"; "SNVI0001.dat" gives "SNVI.dat", keeping the name's
    // case; any other name is its own key.
    if (QFileInfo(name).suffix().compare(QLatin1String("qrn"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("QRN");
    if (name.startsWith(QLatin1String("snv"), Qt::CaseInsensitive))
        return name.left(4) + QStringLiteral(".dat");
    return name;
}

void BuildFromTemplate(Workspace &workspace, const QString &targetPath, const QString &databaseKey)
{
    copyTemplate(targetPath);
    buildTables(workspace, targetPath, databaseKey);
}

QList<TableDef> TemplateTables(Workspace &workspace, const QString &databaseKey)
{
    auto rows = workspace.openDatabase(ctx().programFolder + TemplateRowsFileName, {false, true, false},
                                       engineCredentials().connectText());
    return templateTables(*rows, databaseKey);
}

bool LeftUnfinished(Workspace &workspace, const QString &path)
{
    const QFileInfo info(path);
    // A missing file is not unfinished: there is nothing to make again.
    if (!info.exists())
        return false;
    // A zero-length file holds nothing and counts as unfinished.
    if (info.size() == 0)
        return true;
    const QString connect = engineCredentials().connectText();
    // The table list comes from the program folder's rows file.
    auto rows = workspace.openDatabase(ctx().programFolder + TemplateRowsFileName, {false, true, false}, connect);
    // Not read-only: a journal left by a write cut short is rolled back first.
    auto db = workspace.openDatabase(path, {}, connect);
    bool missing = false;
    auto tables =
        rows->openQuery(QStringLiteral("SELECT DISTINCT TableName FROM TableStructure WHERE DatabaseName = ?1"),
                        {TemplateKeyFor(path)});
    // Any template table holding a row means the file holds data, whatever else is missing. When
    // every table is present and empty, the result is false, since a finished empty file is not
    // unfinished. A key with no template rows also gives false.
    for (; !tables->eof(); tables->moveNext()) {
        const QString table = tables->text(0);
        if (!db->hasTable(table))
            missing = true;
        else if (db->openTable(table)->recordCount() > 0)
            return false;
    }
    return missing;
}

void CreateDatabaseFromTemplate(Workspace &workspace, const QString &fileName, const QString &folder)
{
    // A file already at the target is left as it is, damaged or not.
    const QString target = WithTrailingSeparator(folder.isEmpty() ? ctx().dataPath : folder) + fileName;
    if (QFileInfo::exists(target))
        return;
    const QString templateFile = ctx().programFolder + TemplateFileName;
    // This check comes before anything is written, so a missing template leaves no file behind.
    if (!QFileInfo::exists(templateFile))
        throw EngineError(jet::FileNotFound, programFileMissing(templateFile),
                          QStringLiteral("Template setup configuration file is missing.") + QLatin1Char('\r')
                              + QStringLiteral("Please reinstall Snapvale, or ask Snapvale support for the file."))
            .inArea(QStringLiteral("Data File"));
    // The file is built under another name and renamed when complete: a file of this name is
    // always a finished one.
    const QString building = BuildingNameFor(target);
    try {
        copyTemplate(building);
        // The rows file is copied into the data set because buildTables reads it there.
        CopyFileDurably(ctx().programFolder + TemplateRowsFileName,
                        WithTrailingSeparator(ctx().dataPath) + TemplateRowsFileName);
        buildTablesAsDataDefinition(workspace, building, TemplateKeyFor(fileName));
        // Only the data-set file gets a schema version stamped.
        if (fileName == DataSetFileName) {
            auto db = workspace.openDatabase(building, {}, engineCredentials().connectText());
            SetSchemaVersion(*db, CurrentSchemaVersion);
        }
        // The file is flushed before the rename, so the final name never points to pages still
        // unwritten.
        FlushToDisk(building);
        TestPoint("template.built");
        ReplaceFile(building, target);
    } catch (EngineError &e) {
        QFile::remove(building);
        // A failure that already has an area, as a data-definition one does, keeps it.
        if (e.area().isEmpty())
            e.inArea(QStringLiteral("Data File, ") + fileName);
        throw;
    }
}

} // namespace snv::data
