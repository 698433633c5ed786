// Build step: makes the engine's program files from readable sources.
//   snvtemplate <resources dir> <program dir>
// writes the workgroup file "Snapvale.dat", the empty protected "Template.cfg" and
// "Template1.cfg" holding the template rows of template/TableStructure.csv and TableIndex.csv.
#include "data/credentials.h"
#include "data/engine/database.h"
#include "data/engine/workspace.h"
#include "data/engine/engineerror.h"
#include "data/schemabuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

using namespace snv::data;

namespace {

QList<QStringList> readRows(const QString &path, int columns)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EngineError(jet::FileNotFound, QStringLiteral("Cannot read ") + path);
    QList<QStringList> rows;
    QTextStream in(&file);
    int line = 0;
    while (!in.atEnd()) {
        const QString text = in.readLine().trimmed();
        // Splits on every comma with no quoting, so a cell that contains a comma adds extra cells:
        // with columns 2, the line "a,b,c" gives three cells and throws.
        ++line;
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = text.split(QLatin1Char(','));
        if (cells.size() != columns)
            throw EngineError(jet::InvalidArgument,
                              QStringLiteral("%1:%2: expected %3 values").arg(path).arg(line).arg(columns));
        rows << cells;
    }
    return rows;
}

// Both tables are created before any row is inserted, because the INSERT statements below rely on
// the column order given here.
void fillTemplateRows(Database &db, const QString &resources)
{
    db.createTable({QStringLiteral("TableStructure"),
                    {{QStringLiteral("DatabaseName"), FieldType::Text, 50},
                     {QStringLiteral("TableName"), FieldType::Text, 50},
                     {QStringLiteral("FieldName"), FieldType::Text, 50},
                     {QStringLiteral("FieldType"), FieldType::Text, 20},
                     {QStringLiteral("FieldSize"), FieldType::Long},
                     {QStringLiteral("FieldAttributes"), FieldType::Long},
                     {QStringLiteral("AllowZeroLength"), FieldType::Boolean}},
                    {}});
    db.createTable({QStringLiteral("TableIndex"),
                    {{QStringLiteral("DatabaseName"), FieldType::Text, 50},
                     {QStringLiteral("TableName"), FieldType::Text, 50},
                     {QStringLiteral("IndexName"), FieldType::Text, 50},
                     {QStringLiteral("FieldName"), FieldType::Text, 50}},
                    {}});
    // All rows from both files are inserted under one transaction, and commit is reached only
    // after both files have been read and every insert has run without throwing.
    Transaction tx(db);
    for (const QStringList &r : readRows(resources + QStringLiteral("/template/TableStructure.csv"), 7))
        db.execute(QStringLiteral("INSERT INTO TableStructure VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                   {r[0], r[1], r[2], r[3], r[4].toInt(), r[5].toInt(), r[6].toInt() != 0});
    for (const QStringList &r : readRows(resources + QStringLiteral("/template/TableIndex.csv"), 4))
        db.execute(QStringLiteral("INSERT INTO TableIndex VALUES (?1, ?2, ?3, ?4)"), {r[0], r[1], r[2], r[3]});
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exit codes are 2 for wrong usage, 1 for an engine error and 0 for success.
    if (argc != 3) {
        std::fprintf(stderr, "usage: snvtemplate <resources dir> <program dir>\n");
        return 2;
    }
    const QString resources = QString::fromLocal8Bit(argv[1]);
    // The trailing slash lets the file-name constants be appended directly.
    const QString program = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
    try {
        const Credentials c = shippedCredentials(resources + QStringLiteral("/defaults.ini"));
        Workspace::createWorkgroupFile(program + WorkgroupFileName, c.user, c.password);
        for (const QString &name : {TemplateFileName, TemplateRowsFileName}) {
            // Deletes any file left from an earlier run so each file is built again; if the file
            // does not exist, the false result is ignored.
            QFile::remove(program + name);
            Database db(program + name, {false, false, true});
            // Both files get the same database password, but only the rows file receives tables.
            Workspace::setDatabasePassword(db, c.databasePassword);
            if (name == TemplateRowsFileName)
                fillTemplateRows(db, resources);
        }
    } catch (const EngineError &e) {
        // Only EngineError is caught here; any other exception leaves main uncaught.
        std::fprintf(stderr, "snvtemplate: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
