// Backups of the data set with its image store: made whole or not at all, tested as a restore
// would use them, damage found later, the newest kept, and restored over the data set.
#include "catalogueseed.h"
#include "datachildprocess.h"
#include "faultydisk.h"
#include "testenvironment.h"

#include "app/appcontext.h"
#include "app/settings.h"
#include "app/taskcontrol.h"
#include "data/backupfolder.h"
#include "data/dataset.h"
#include "data/datasetbackup.h"
#include "data/datasetrestore.h"
#include "data/engine/database.h"
#include "data/engine/engineerror.h"
#include "data/imagestore.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>

using namespace snv;
using namespace snv::data;

namespace {

// Forty cards are seeded; the backup record must count exactly this many Photo rows, and the
// damaged-row case expects 39 of them.
constexpr int Cards = 40;
// Three images of just over 100 KiB each; with the 150 KiB image-database limit set in seed, the
// data set is expected to hold three image databases and three thumbnail databases, as
// aBackupHoldsEveryFileAndPassesItsTest lists.
constexpr int Images = 3;

// Writes one key in the Backup section of the Snapvale settings; the tests set ImagesTested, Keep
// or Folder this way before making a backup, so the backup reads the new value.
void setBackupSetting(const QString &key, const QString &value)
{
    app::SaveSetting(QStringLiteral("Snapvale"), QStringLiteral("Backup"), key, value);
}

// Counts the Photo rows of the current data set, so a data set must be open when it is called.
qint64 cardCount()
{
    return currentDataSet().db().scalar(QStringLiteral("SELECT COUNT(*) FROM Photo")).toLongLong();
}

// Makes one whole backup with its own TaskControl and returns the folder it was written to; the
// default kind is the one ListBackups later reports for the entry.
QString backUp(const QString &kind = QStringLiteral("Back Up Now"))
{
    app::TaskControl task;
    DataSetBackup backup(kind);
    backup.run(task);
    return backup.folder();
}

} // namespace

// Each test starts from a freshly seeded data set with Cards cards and Images stored images, and
// works on backups under the environment's root.
class TestBackups : public QObject {
    Q_OBJECT

private:
    // Declared before m_env, so the faulty disk exists before any environment or data set is made;
    // tests switch it to full to make writes fail.
    test::FaultyDisk m_disk;
    std::unique_ptr<test::TestEnvironment> m_env;

    // Path of the nth source image written beside the data, e.g. image(2) is root + "/photo2.jpg".
    QString image(int n) const { return m_env->root() + QStringLiteral("/photo%1.jpg").arg(n); }

    // A data set with cards and images in two image databases with thumbnails.
    bool seed()
    {
        if (!m_env->openNewDataSet())
            return false;
        {
            // The cards go in one transaction that is committed below; leaving the scope without
            // commit would roll all of them back.
            Transaction tx(currentDataSet().db());
            for (int i = 1; i <= Cards; ++i)
                test::addCard(i, {{"Note", QStringLiteral("card %1").arg(i)}});
            tx.commit();
        }
        // Each thumbnail is the first 512 bytes of its image, so thumbnail databases stay small
        // and thumbnails need no image decoding.
        app::ctx().makeThumbnail = [](QIODevice &image) { return image.read(512); };
        // 150 KiB holds one image but not two (102401 + 102402 bytes exceed 153600), so each
        // import opens a new image database: snvi0001 to snvi0003.
        SetImageDatabaseLimit(150 * 1024);
        for (int i = 1; i <= Images; ++i) {
            // Sizes differ by image, e.g. image 1 is 102401 bytes and image 3 is 102403, and the
            // contents are random.
            if (!test::writeRandomFile(image(i), 100 * 1024 + i))
                return false;
            QString name = QStringLiteral("photo%1.jpg").arg(i);
            // The stored name is passed as a variable; an empty result means the import failed and
            // seeding fails.
            if (ImportImageToStore(image(i), name).isEmpty())
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        // Seeding failure fails the test before its body runs.
        QVERIFY(seed());
    }
    void cleanup()
    {
        m_disk.clear();
        // Puts the default limit back so the 150 KiB limit set in seed does not carry over into
        // the next test.
        SetImageDatabaseLimit(ImageDatabaseLimit);
        m_env.reset();
    }

    void aBackupHoldsEveryFileAndPassesItsTest()
    {
        const QStringList files = DataSetFiles(app::ctx().dataPath);
        // The data set, the catalogue, and three image and three thumbnail databases, in this
        // order.
        QCOMPARE(files,
                 (QStringList{"Snapvale.cfg", "Explore.cfg", "snvi0001.dat", "snvi0002.dat", "snvi0003.dat",
                              "snvt0001.dat", "snvt0002.dat", "snvt0003.dat"}));
        const QString folder = backUp();
        // Backups land under userdata/Backups in the environment root unless a Folder setting says
        // otherwise.
        QVERIFY(folder.startsWith(m_env->root() + QStringLiteral("/userdata/Backups/")));
        QCOMPARE(DataSetFiles(folder), files);
        QSettings ini(QDir(folder).filePath(BackupInfoFileName), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("TestPassed")).toBool(), true);
        QCOMPARE(ini.value(QStringLiteral("TestResult")).toString(), QStringLiteral("Passed"));
        // Row counts are kept per file and per table; the Photo count of the data set file must
        // equal Cards.
        const BackupRecord record = ReadBackupRecord(ini);
        QCOMPARE(record.rows.value(DataSetFileName).value(QStringLiteral("Photo")), Cards);
        // By default every stored image is compared, so all Images entries are recorded;
        // onlyAsManyImagesAsAskedAreCompared lowers this.
        QCOMPARE(record.images.size(), Images);
        // An empty string from CheckBackup means the backup passed; otherwise it holds the problem
        // found.
        QCOMPARE(CheckBackup(folder), QString());
        const QList<BackupEntry> listed = ListBackups();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().kind, QStringLiteral("Back Up Now"));
        // Three images of over 100 KiB each, so the listed size must exceed 300 KiB.
        QVERIFY(listed.first().size > 3 * 100 * 1024);
        QCOMPARE(LastGoodBackup()->folder, folder);
        // The copies stand alone: no log or journal beside them.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*-wal"), QStringLiteral("*-journal")}, QDir::Files),
                 QStringList());
        // The data set goes on as before.
        QCOMPARE(cardCount(), Cards);
        // Adding a card after the backup shows the data set is still open and writable.
        test::addCard(Cards + 1);
    }

    void onlyAsManyImagesAsAskedAreCompared()
    {
        // With ImagesTested at 2, only two of the three stored images are compared and recorded.
        setBackupSetting(QStringLiteral("ImagesTested"), QStringLiteral("2"));
        const QString folder = backUp();
        QSettings ini(QDir(folder).filePath(BackupInfoFileName), QSettings::IniFormat);
        QCOMPARE(ReadBackupRecord(ini).images.size(), 2);
    }

    void damageAfterTheBackupIsFound_data()
    {
        // Each row names a kind of damage done to the backup and a piece of text CheckBackup must
        // report for it.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("found");
        QTest::newRow("image bytes changed") << "image"
                                             << "does not match the stored image.";
        // Only the file name and a space are matched, so any message about the shortened data set
        // file passes.
        QTest::newRow("data set cut short") << "truncate"
                                            << "Snapvale.cfg ";
        QTest::newRow("catalogue missing") << "missing"
                                           << "Explore.cfg is missing.";
        // 39 is Cards minus the one row deleted when damage is "row".
        QTest::newRow("a card row lost") << "row"
                                         << "Snapvale.cfg holds 39 rows in Photo instead of 40.";
        QTest::newRow("backup.ini lost") << "info"
                                         << "The backup is incomplete: backup.ini is missing.";
    }

    // The test of a backup made earlier says what went wrong with it since.
    void damageAfterTheBackupIsFound()
    {
        QFETCH(QString, damage);
        QFETCH(QString, found);
        const QString folder = backUp();
        // The backup passes before it is damaged, so any later failure comes from the damage
        // alone.
        QCOMPARE(CheckBackup(folder), QString());
        const QDir dir(folder);
        if (damage == QLatin1String("image")) {
            // Zeroes the image blobs of the first two image databases, keeping their lengths, so
            // only a comparison of the bytes finds the change.
            for (int i = 1; i <= 2; ++i) {
                Database db(dir.filePath(QStringLiteral("snvi000%1.dat").arg(i)), {});
                db.execute(QStringLiteral("UPDATE Image SET Image = zeroblob(length(Image))"));
            }
        } else if (damage == QLatin1String("truncate")) {
            QFile file(dir.filePath(DataSetFileName));
            // Halves the data set file copy in the backup.
            QVERIFY(file.resize(file.size() / 2));
        } else if (damage == QLatin1String("missing")) {
            QVERIFY(QFile::remove(dir.filePath(StoreCatalogueFileName)));
        } else if (damage == QLatin1String("row")) {
            Database db(dir.filePath(DataSetFileName), {});
            // Removes card 000007, one of the forty seeded.
            db.execute(QStringLiteral("DELETE FROM Photo WHERE PhotoID = '000007'"));
        } else if (damage == QLatin1String("info")) {
            QVERIFY(QFile::remove(dir.filePath(BackupInfoFileName)));
        }
        const QString problem = CheckBackup(folder);
        // The whole problem text is printed if it lacks the expected part.
        QVERIFY2(problem.contains(found), qPrintable(problem));
    }

    // The newest backups that passed are kept; one that failed is listed but never counted.
    void theNewestGoodBackupsAreKept()
    {
        // Keep 2: only the two newest backups that passed stay.
        setBackupSetting(QStringLiteral("Keep"), QStringLiteral("2"));
        const QString first = backUp();
        // A backup damaged by hand and marked failed, as its test would.
        const QString failed = backUp();
        {
            // The braces end the QSettings object here, which writes the changed values to the
            // file before the next backup lists and prunes backups.
            QSettings ini(QDir(failed).filePath(BackupInfoFileName), QSettings::IniFormat);
            ini.setValue(QStringLiteral("TestPassed"), false);
            ini.setValue(QStringLiteral("TestResult"), QStringLiteral("Snapvale.cfg is damaged."));
        }
        const QString second = backUp();
        auto listed = [] {
            QStringList folders;
            for (const BackupEntry &entry : ListBackups())
                folders << entry.folder;
            return folders;
        };
        // Newest first: two that passed, and the failed one between them.
        QCOMPARE(listed(), (QStringList{second, failed, first}));
        // The failed backup is newer than first but is skipped when the last good one is sought.
        QCOMPARE(LastGoodBackup()->folder, second);
        const QString third = backUp();
        // After the third backup the list holds only third and second: first is now the
        // third-newest backup that passed, and the failed one, older than second, is gone too.
        QCOMPARE(listed(), (QStringList{third, second}));
    }

    // A backup cut short (here: given up midway) leaves nothing listed, and a folder a killed
    // backup left is removed by the next one.
    void halfMadeBackupsAreNeverCounted()
    {
        const QString root = BackupsFolder();
        {
            // The backup object lives only in this scope, so what it leaves behind can be checked
            // after it is destroyed.
            DataSetBackup backup(QStringLiteral("Back Up Now"));
            app::TaskControl task;
            // While the copy is under way the folder carries IncompleteSuffix, so ListBackups
            // ignores it.
            QVERIFY(!backup.copyStep(task));
            QCOMPARE(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
            QVERIFY(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).first().endsWith(IncompleteSuffix));
            QCOMPARE(ListBackups().size(), 0);
        }
        // Destroying a backup that did not finish removes its incomplete folder.
        QCOMPARE(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        // A leftover incomplete folder, as a killed backup would leave, is neither listed nor
        // taken as the last good backup.
        QVERIFY(QDir().mkpath(root + QStringLiteral("2020-01-01 10.00.00") + IncompleteSuffix));
        QCOMPARE(ListBackups().size(), 0);
        QCOMPARE(LastGoodBackup().has_value(), false);
        const QString made = backUp();
        // The next backup removes the leftover, so only its own folder remains.
        QCOMPARE(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QFileInfo(made).fileName()});
    }

    void aBackupFolderThatCannotTakeItIsTold_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::newRow("full disk") << "full";
        QTest::newRow("folder cannot be made") << "blocked";
    }

    void aBackupFolderThatCannotTakeItIsTold()
    {
        QFETCH(QString, problem);
        QString root = BackupsFolder();
        if (problem == QLatin1String("blocked")) {
            // A plain file named blocker; a backups root placed under it cannot be made, because a
            // file stands where a folder must be.
            QFile blocker(m_env->root() + QStringLiteral("/blocker"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            root = blocker.fileName() + QStringLiteral("/Backups/");
            setBackupSetting(QStringLiteral("Folder"), root);
        }
        QString told;
        try {
            DataSetBackup backup(QStringLiteral("Back Up Now"));
            app::TaskControl task;
            // The disk is made full only now, after the backup object exists, so the failure comes
            // from running the backup.
            m_disk.setFull(problem == QLatin1String("full"));
            backup.run(task);
        } catch (const EngineError &e) {
            // The engine error carries the plain-words setup problem that is checked below.
            told = e.setupProblem();
        }
        // Cleared before the checks, so reading the data set below does not meet the full disk.
        m_disk.setFull(false);
        if (problem == QLatin1String("full")) {
            // The folder name after root varies, so only the start and the end of the message are
            // checked.
            QVERIFY2(told.startsWith(QStringLiteral("Snapvale cannot write to '") + root), qPrintable(told));
            QVERIFY2(told.endsWith(QStringLiteral("': the disk is full.")), qPrintable(told));
        } else {
            QCOMPARE(told, QStringLiteral("Snapvale cannot write to '%1': the folder cannot be written to.").arg(root));
        }
        // If the root could be made, a backup that failed must leave nothing in it.
        if (QFileInfo::exists(root))
            QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(ListBackups().size(), 0);
        // Nothing stored was touched.
        QCOMPARE(cardCount(), Cards);
        // The open data set is unharmed by the failed backup: SQLite's integrity check still
        // reports ok.
        QCOMPARE(currentDataSet().db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
    }

    // A restore brings back the cards and the store as they were, and drops what came after.
    void aRestoreBringsTheBackupBack()
    {
        // The backup holds Cards cards and three images; everything added below must be gone after
        // the restore.
        const QString folder = backUp();
        test::addCard(Cards + 1);
        // Same limit as in seed, so images 4 and 5 each open a new image database; the check below
        // expects snvi0005.
        SetImageDatabaseLimit(150 * 1024);
        for (int i = 4; i <= 5; ++i) {
            QVERIFY(test::writeRandomFile(image(i), 100 * 1024 + i));
            QString name = QStringLiteral("photo%1.jpg").arg(i);
            QVERIFY(!ImportImageToStore(image(i), name).isEmpty());
        }
        QVERIFY(QFileInfo::exists(app::ctx().dataPath + ImageDatabaseFileName(QStringLiteral("0005"))));
        // The data set is closed so that its files can be replaced.
        app::ctx().dataSet.reset();
        RestoreDataSetFiles(folder);
        // A restore that finished leaves no restore marker in the data folder.
        QVERIFY(!QFileInfo::exists(app::ctx().dataPath + RestoreMarkerFileName));
        // The file lists match, so the image databases 0004 and 0005 made after the backup are
        // gone.
        QCOMPARE(DataSetFiles(app::ctx().dataPath), DataSetFiles(folder));
        OpenDataSetFile();
        QCOMPARE(cardCount(), Cards);
        QCOMPARE(StoredImageNames(StoreHomeFolder), (QStringList{"photo1.jpg", "photo2.jpg", "photo3.jpg"}));
        const TemporaryImageFile copy = extractForViewing(StoreHomeFolder, QStringLiteral("photo2.jpg"));
        // The extracted copy of photo2 is byte for byte the source image written in seed.
        QCOMPARE(test::fileContents(copy.path()), test::fileContents(image(2)));
        // The backup itself is untouched, and still passes.
        QCOMPARE(CheckBackup(folder), QString());
    }

    // Another copy of Snapvale holding the data set keeps a restore from starting.
    void aRestoreWaitsForTheOtherCopyOfSnapvale()
    {
        const QString folder = backUp();
        // Closes this process's data set, so only the child holds it.
        app::ctx().dataSet.reset();
        QProcess other;
        // The child opens the data set in view mode; its output is read until it prints viewing,
        // waiting up to 10 s for each read.
        test::startDataChild(other, m_env->root(), app::ctx().dataPath,
                             {QStringLiteral("view"), QStringLiteral("x.jpg")});
        QByteArray output;
        while (!output.contains("viewing") && other.waitForReadyRead(10000))
            output += other.readAllStandardOutput();
        int number = 0;
        try {
            // The restore must be refused with AlreadyOpenExclusive while the child holds the data
            // set.
            RestoreDataSetFiles(folder);
        } catch (const EngineError &e) {
            number = e.number();
        }
        // A newline and the closed input let the child finish before the result is checked.
        other.write("\n");
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished());
        QCOMPARE(number, jet::AlreadyOpenExclusive);
        // A refused restore leaves no marker behind.
        QVERIFY(!QFileInfo::exists(app::ctx().dataPath + RestoreMarkerFileName));
    }

    void killedBackupsAndRestores_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("backup") << "backup";
        QTest::newRow("restore") << "restore";
    }

    // Killed anywhere, a backup leaves no folder that counts unless it is whole, and a restore
    // leaves the old data set or, completed at the next open, the restored one.
    void killedBackupsAndRestores()
    {
        QFETCH(QString, operation);
        const QString dataFolder = app::ctx().dataPath;
        const QString folder = backUp(); // what a restore brings back: Cards cards
        // Card 41 is added after the backup, so 41 cards means the old data set and 40 means the
        // restored one.
        test::addCard(Cards + 1);
        // Closed so the child process can open the data set.
        app::ctx().dataSet.reset();
        const QStringList arguments = operation == QLatin1String("backup")
            ? QStringList{QStringLiteral("backup")}
            : QStringList{QStringLiteral("restore"), folder};
        const QString root = m_env->root() + QStringLiteral("/share/Snapvale/Backups/");
        qint64 span = 0;
        // The first run passes -1 and fills span; each later run passes a random value from 0 to
        // span + 1 in the same place, so the twelve runs stop at different points.
        test::runDataChild(m_env->root(), dataFolder, arguments, -1, &span);
        for (int i = 0; i < 12; ++i) {
            if (operation == QLatin1String("restore")) {
                // Back to the data set with one card more, as before the restore.
                OpenDataSetFile();
                // When the previous run restored the backup, card 41 is added back, so each run
                // starts from the 41-card data set.
                if (cardCount() == Cards)
                    test::addCard(Cards + 1);
                app::ctx().dataSet.reset();
            }
            const QByteArray output =
                test::runDataChild(m_env->root(), dataFolder, arguments, QRandomGenerator::global()->bounded(span + 2));
            // Opening the data set again must finish or drop any half-done restore; the marker
            // must be gone either way.
            OpenDataSetFile();
            QVERIFY(!QFileInfo::exists(dataFolder + RestoreMarkerFileName));
            const qint64 cards = cardCount();
            if (operation == QLatin1String("restore")) {
                QVERIFY2(cards == Cards || cards == Cards + 1, qPrintable(QString::number(cards)));
                // When the child printed done, the restore finished, so only the restored count of
                // 40 is allowed.
                if (output.contains("done"))
                    QCOMPARE(cards, Cards);
                // The old and the restored data set both hold the three seeded images.
                QCOMPARE(StoredImageNames(StoreHomeFolder).size(), Images);
            } else {
                // A backup never changes the cards, killed or not.
                QCOMPARE(cards, Cards + 1);
                // Every backup folder without IncompleteSuffix must pass its test, however the run
                // ended.
                for (const QString &name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                    if (!name.endsWith(IncompleteSuffix))
                        QCOMPARE(CheckBackup(root + name), QString());
            }
            QCOMPARE(currentDataSet().db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                     QStringLiteral("ok"));
            // The data set is closed and the image store cache released before the next child run
            // opens the files.
            app::ctx().dataSet.reset();
            ReleaseImageStoreCache();
        }
    }
};

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
