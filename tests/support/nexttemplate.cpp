/*
 * Builds a program folder for upgrade tests. It copies the build's program files, then adds
 * template rows through a Database opened on the copied template rows file. The rows go in as
 * TableStructure field rows and TableIndex rows for 'Snapvale.cfg'. It also lists the fixture data
 * sets kept for tests.
 */
#include "nexttemplate.h"

#include "testenvironment.h"

#include "data/engine/database.h"
#include "data/schemabuilder.h"

#include <QDir>
#include <QFile>

namespace snv::test {

QString makeNextProgramFolder(const QString &folder)
{
    QDir().mkpath(folder);
    const QDir from(TestEnvironment::programFolder());
    for (const QString &name : from.entryList(QDir::Files)) {
        // QFile::copy does not overwrite, so a file left by an earlier run is removed first.
        QFile::remove(QDir(folder).filePath(name));
        if (!QFile::copy(from.filePath(name), QDir(folder).filePath(name)))
            return {};
        // A copy keeps the source's permissions; owner write is added so the rows file can be
        // changed below.
        QFile::setPermissions(QDir(folder).filePath(name),
                              QFile::permissions(QDir(folder).filePath(name)) | QFileDevice::WriteOwner);
    }
    try {
        data::Database rows(QDir(folder).filePath(data::TemplateRowsFileName), {});
        // ?1 is the table, ?2 the field and ?3 its size; the first call adds a text field PhotoID
        // of size 6 to NextProbe.
        const QString field = QStringLiteral(
            "INSERT INTO TableStructure (DatabaseName, TableName, FieldName, FieldType, FieldSize, FieldAttributes, "
            "AllowZeroLength) VALUES ('Snapvale.cfg', ?1, ?2, 'dbText', ?3, 0, 1)");
        const QString index = QStringLiteral("INSERT INTO TableIndex (DatabaseName, TableName, IndexName, FieldName) "
                                             "VALUES ('Snapvale.cfg', ?1, ?2, ?3)");
        rows.execute(field, {QStringLiteral("NextProbe"), QStringLiteral("PhotoID"), 6});
        rows.execute(field, {QStringLiteral("NextProbe"), QStringLiteral("Checksum"), 64});
        rows.execute(field, {QStringLiteral("Photo"), QStringLiteral("Place"), 255});
        rows.execute(index, {QStringLiteral("NextProbe"), QStringLiteral("PhotoID"), QStringLiteral("PhotoID")});
        rows.execute(index, {QStringLiteral("Photo"), QStringLiteral("Place"), QStringLiteral("Place")});
        rows.execute(index, {QStringLiteral("Photo"), QStringLiteral("Town"), QStringLiteral("Town")});
    } catch (const std::exception &) {
        // The files copied so far stay in the folder; only the empty result tells the caller that
        // it failed.
        return {};
    }
    return QDir(folder).absolutePath() + QLatin1Char('/');
}

QStringList keptDataSets()
{
    const QDir fixtures(QStringLiteral(SNV_TEST_FIXTURES_DIR));
    QStringList files;
    // Sorted by file name, so the order returned is the order of the names.
    for (const QString &name : fixtures.entryList({QStringLiteral("Snapvale-*.cfg")}, QDir::Files, QDir::Name))
        files << fixtures.filePath(name);
    return files;
}

} // namespace snv::test
