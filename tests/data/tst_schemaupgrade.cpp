// Data sets made by earlier templates (the kept fixtures) and by later versions of Snapvale:
// upgrades add what the template adds after a checked backup, and never take anything away.
#include "faultydisk.h"
#include "nexttemplate.h"
#include "testenvironment.h"

#include "app/appcontext.h"
#include "app/settings.h"
#include "data/backupfolder.h"
#include "data/credentials.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/engineerror.h"
#include "data/schemabuilder.h"
#include "data/schemaupgrade.h"
#include "shell/datasetopening.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

using namespace snv;
using namespace snv::data;

namespace {

QHash<QString, qint64> rowCountsOf(const QString &file)
{
    Database db(file, {false, true, false});
    return TableRowCounts(db);
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Finished backups (folders without the ".incomplete" suffix).
QStringList finishedBackups()
{
    QStringList found;
    const QDir root(BackupsFolder());
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        found << root.filePath(name);
    return found;
}

} // namespace

class TestSchemaUpgrade : public QObject {
    Q_OBJECT

private:
    test::FaultyDisk m_disk;
    std::unique_ptr<test::TestEnvironment> m_env;
    QString m_next; // a program folder with the next template

    QString dataSet() const { return m_env->dataFolder() + DataSetFileName; }

    bool placeDataSet(const QString &fixture)
    {
        QFile::remove(dataSet());
        return QFile::copy(fixture, dataSet())
            && QFile::setPermissions(dataSet(), QFile::permissions(dataSet()) | QFileDevice::WriteOwner);
    }

    // What the data set lacks of the template of `programFolder`, opened as it lies.
    QStringList gapAgainst(const QString &programFolder)
    {
        const QString kept = ctx().programFolder;
        ctx().programFolder = programFolder;
        Database db(dataSet(), {false, true, false});
        const QStringList gap = FindSchemaGap(*LogOnWorkspace(), db, DataSetFileName).describe();
        ctx().programFolder = kept;
        return gap;
    }

    int versionOnDisk()
    {
        Database db(dataSet(), {false, true, false});
        return SchemaVersionOf(db);
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_next = test::makeNextProgramFolder(m_env->root() + QStringLiteral("/next"));
        QVERIFY(!m_next.isEmpty());
    }
    void cleanup()
    {
        m_disk.clear();
        m_env.reset();
    }

    void keptDataSets_data()
    {
        QTest::addColumn<QString>("fixture");
        const QStringList kept = test::keptDataSets();
        QVERIFY(!kept.isEmpty());
        for (const QString &file : kept)
            QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
    }

    // Every kept data set opens with today's program and holds today's whole schema.
    void keptDataSetsOpenWhole_data() { keptDataSets_data(); }
    void keptDataSetsOpenWhole()
    {
        QFETCH(QString, fixture);
        QVERIFY(placeDataSet(fixture));
        const QHash<QString, qint64> before = rowCountsOf(fixture);
        OpenDataSetFile();
        QCOMPARE(FindSchemaGap(currentDataSet().workspace(), currentDataSet().db(), DataSetFileName).describe(),
                 QStringList());
        QCOMPARE(SchemaVersionOf(currentDataSet().db()), CurrentSchemaVersion);
        const QHash<QString, qint64> after = TableRowCounts(currentDataSet().db());
        for (auto it = before.constBegin(); it != before.constEnd(); ++it)
            QCOMPARE(after.value(it.key()), it.value());
        QVERIFY(m_env->dialogs().asked().isEmpty());
    }

    // The next template's table, field and indexes are added to every kept data set, after a
    // backup of it that passed its check; nothing it held is lost.
    void keptDataSetsUpgradeToTheNextTemplate_data() { keptDataSets_data(); }
    void keptDataSetsUpgradeToTheNextTemplate()
    {
        QFETCH(QString, fixture);
        QVERIFY(placeDataSet(fixture));
        const QHash<QString, qint64> before = rowCountsOf(fixture);
        // Older data sets also lack what later templates added (version 2: table Fingerprint).
        const QStringList gap = gapAgainst(m_next);
        for (const char *part : {"table NextProbe", "field Photo.Place", "index Photo.Place", "index Photo.Town"})
            QVERIFY2(gap.contains(QLatin1String(part)), part);
        QCOMPARE(gap.contains(QLatin1String("table Fingerprint")), fixture.endsWith(QLatin1String("Snapvale-1.cfg")));
        ctx().programFolder = m_next;
        OpenDataSetFile();
        Database &db = currentDataSet().db();
        QCOMPARE(FindSchemaGap(currentDataSet().workspace(), db, DataSetFileName).describe(), QStringList());
        for (auto it = before.constBegin(); it != before.constEnd(); ++it)
            QCOMPARE(TableRowCounts(db).value(it.key()), it.value());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE Place IS NULL")).toLongLong(),
                 before.value(QStringLiteral("Photo")));
        // The new field and table take rows at once.
        db.execute(QStringLiteral("INSERT INTO NextProbe (PhotoID, Checksum) VALUES ('000001', 'ab')"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Checksum FROM NextProbe WHERE PhotoID = '000001'")).toString(),
                 QStringLiteral("ab"));
        ctx().dataSet.reset();

        // The backup holds the data set as it was.
        const QStringList backups = finishedBackups();
        QCOMPARE(backups.size(), 1);
        QSettings info(QDir(backups.first()).filePath(BackupInfoFileName), QSettings::IniFormat);
        QCOMPARE(info.value(QStringLiteral("Kind")).toString(), QStringLiteral("Before upgrade"));
        QCOMPARE(info.value(QStringLiteral("TestPassed")).toBool(), true);
        const QString copy = QDir(backups.first()).filePath(DataSetFileName);
        QCOMPARE(CheckDatabaseCopy(copy, before), QString());
        QVERIFY(!QFile::exists(copy + QStringLiteral("-wal")));
        {
            Database old(copy, {false, true, false});
            QVERIFY(!old.hasTable(QStringLiteral("NextProbe")));
        }

        // Opened again, there is nothing left to add and no second backup.
        OpenDataSetFile();
        QCOMPARE(finishedBackups().size(), 1);
        QVERIFY(m_env->dialogs().asked().isEmpty());
    }

    void versions_data()
    {
        // "Newer" is played by today's program opening a data set of the next template, and
        // the next template's program opening one of today's.
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("madeWithNext");
        QTest::addColumn<bool>("openedWithNext");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("versionAfter");
        const int newer = CurrentSchemaVersion + 6;
        QTest::newRow("made before versions were recorded") << 0 << false << false << true << CurrentSchemaVersion;
        QTest::newRow("today's") << CurrentSchemaVersion << false << false << true << CurrentSchemaVersion;
        QTest::newRow("newer, lacking nothing") << newer << true << false << true << newer;
        QTest::newRow("newer, lacking what this version needs") << newer << false << true << false << newer;
    }

    // A data set is never downgraded; a newer one this version cannot use is refused, untouched,
    // with its version named.
    void versions()
    {
        QFETCH(int, version);
        QFETCH(bool, madeWithNext);
        QFETCH(bool, openedWithNext);
        QFETCH(bool, opens);
        QFETCH(int, versionAfter);
        const QString today = test::TestEnvironment::programFolder();
        ctx().programFolder = madeWithNext ? m_next : today;
        QVERIFY(m_env->openNewDataSet());
        ctx().dataSet.reset();
        {
            Database db(dataSet(), {});
            SetSchemaVersion(db, version);
        }
        const QByteArray bytes = contents(dataSet());
        ctx().programFolder = openedWithNext ? m_next : today;
        if (opens) {
            QVERIFY(shell::OpenDataSet(false));
            QVERIFY(m_env->dialogs().asked().isEmpty());
            ctx().dataSet.reset();
        } else {
            m_env->dialogs().answer(Answer::Ok);
            QVERIFY(!shell::OpenDataSet(false));
            QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Snapvale"));
            QCOMPARE(m_env->dialogs().lastMessage(),
                     QStringLiteral("'%1' was made by a newer version of Snapvale (data-set version %2), which this "
                                    "version cannot use: it knows data sets up to version %3. Open it with a newer "
                                    "Snapvale.")
                         .arg(dataSet())
                         .arg(version)
                         .arg(CurrentSchemaVersion));
            QCOMPARE(contents(dataSet()), bytes);
        }
        QCOMPARE(versionOnDisk(), versionAfter);
        QCOMPARE(finishedBackups(), QStringList());
    }

    void aBackupThatCannotBeMadeStopsTheUpgrade_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("text");
        QTest::newRow("full disk") << "full"
                                   << "Snapvale cannot write to '%copy': the disk is full.";
        QTest::newRow("backup folder cannot be made")
            << "blocked"
            << "Snapvale cannot write to '%root': the folder cannot be written to.";
    }

    // Without a backup that passed its check the data set is left exactly as it was.
    void aBackupThatCannotBeMadeStopsTheUpgrade()
    {
        QFETCH(QString, problem);
        QFETCH(QString, text);
        QVERIFY(placeDataSet(test::keptDataSets().constLast()));
        // Opened once as it is, as a user of this version has it: with its write-ahead log set.
        OpenDataSetFile();
        ctx().dataSet.reset();
        const QByteArray bytes = contents(dataSet());
        QString root = BackupsFolder();
        if (problem == QLatin1String("blocked")) {
            // A file where the folder should be.
            QFile blocker(m_env->root() + QStringLiteral("/blocker"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            root = blocker.fileName() + QStringLiteral("/Backups/");
            SaveSetting(QStringLiteral("Snapvale"), QStringLiteral("Backup"), QStringLiteral("Folder"), root);
            QCOMPARE(BackupsFolder(), root);
        }
        ctx().programFolder = m_next;
        if (problem == QLatin1String("full"))
            m_disk.setFull(true);
        m_env->dialogs().answer(Answer::Ok);
        QVERIFY(!shell::OpenDataSet(false));
        m_disk.setFull(false);
        QString expected = text;
        expected.replace(QStringLiteral("%root"), root);
        if (problem == QLatin1String("full")) {
            // The copy's name carries the backup's time: compare around it.
            const QString shown = m_env->dialogs().lastMessage();
            QVERIFY2(shown.startsWith(QStringLiteral("Snapvale cannot write to '") + root), qPrintable(shown));
            QVERIFY2(shown.endsWith(QStringLiteral(".incomplete/Snapvale.cfg': the disk is full.")), qPrintable(shown));
        } else {
            QCOMPARE(m_env->dialogs().lastMessage(), expected);
        }
        QCOMPARE(contents(dataSet()), bytes);
        QCOMPARE(gapAgainst(m_next).size(), 4);
        // Nothing half-made is left behind.
        if (QFileInfo::exists(root))
            QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
