// Data-set files under stress: another process in the middle of a compaction, processes killed
// while files are made, files that are not ours, what killed runs leave behind, and damaged
// pages that compaction repairs.
#include "datachildprocess.h"
#include "catalogueseed.h"
#include "testenvironment.h"

#include "app/appcontext.h"
#include "data/compaction.h"
#include "data/credentials.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/engineerror.h"
#include "data/engine/workspace.h"
#include "data/imagestore.h"
#include "data/imagestorerepair.h"
#include "data/schemabuilder.h"
#include "shell/datasetopening.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace snv;
using namespace snv::data;
using snv::shell::OpenDataSet;

class TestFileSafety : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;

    QString dataFile(const QString &name) const { return m_env->dataFolder() + name; }

    static QByteArray contents(const QString &path) { return test::fileContents(path); }

    QString writeImage(const QString &name, qint64 size) const
    {
        const QString path = m_env->root() + QLatin1Char('/') + name;
        return test::writeRandomFile(path, size) ? path : QString();
    }

    void startChild(QProcess &child, const QStringList &arguments, const QString &testPoint = {},
                    const QString &tempFolder = {}) const
    {
        test::startDataChild(child, m_env->root(), m_env->dataFolder(), arguments, testPoint, tempFolder);
    }

    static bool stopped(qint64 pid)
    {
        for (int i = 0; i < 1000; ++i) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (stat.open(QIODevice::ReadOnly)) {
                const QByteArray line = stat.readAll();
                const int end = line.lastIndexOf(')');
                if (end > 0 && line.mid(end + 2, 1) == "T")
                    return true;
            }
            QThread::msleep(10);
        }
        return false;
    }

    static QStringList photoIds()
    {
        QStringList ids;
        for (auto rows = currentDataSet().db().openQuery(QStringLiteral("SELECT PhotoID FROM Photo ORDER BY PhotoID"));
             !rows->eof(); rows->moveNext())
            ids << rows->text(0);
        return ids;
    }

    static void addPhotos(int count)
    {
        Transaction tx(currentDataSet().db());
        for (int i = 1; i <= count; ++i)
            test::addCard(i, {{"Note", QString(200, QLatin1Char('n'))}});
        tx.commit();
    }

    static void closeDataSet() { app::ctx().dataSet.reset(); }

    QByteArray extracted(const QString &name) const
    {
        const TemporaryImageFile copy = extractForViewing(StoreHomeFolder, name);
        return copy.isValid() ? contents(copy.path()) : QByteArray("<not extracted>");
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        SetImageDatabaseLimit(ImageDatabaseLimit);
    }

    void cleanup()
    {
        ReleaseImageStoreCache();
        m_env.reset();
    }

    void secondProcessIsRefusedDuringCompaction_data()
    {
        QTest::addColumn<QString>("testPoint");
        QTest::newRow("while the copy is swapped in") << "compaction.copied:stop";
        // The compacted file stays held after its rename, while the image store is repaired.
        QTest::newRow("until compaction's last step") << "compaction.renamed:stop";
    }

    void secondProcessIsRefusedDuringCompaction()
    {
        QFETCH(QString, testPoint);
        QVERIFY(m_env->openNewDataSet());
        addPhotos(1);
        closeDataSet();
        QProcess compaction;
        startChild(compaction, {QStringLiteral("compact")}, testPoint);
        QVERIFY(stopped(compaction.processId()));

        QProcess saver;
        startChild(saver, {QStringLiteral("save"), QStringLiteral("000002")});
        QVERIFY(saver.waitForFinished());
        ::kill(pid_t(compaction.processId()), SIGCONT);
        QVERIFY(compaction.waitForFinished());
        QCOMPARE(compaction.exitCode(), 0);
        QCOMPARE(saver.exitCode(), 1);
        QVERIFY2(saver.readAllStandardError().contains("3356 "), "the second copy finds the data set open");

        // Once the compaction is done, a save reaches the compacted file and stays.
        QProcess laterSaver;
        startChild(laterSaver, {QStringLiteral("save"), QStringLiteral("000003")});
        QVERIFY(laterSaver.waitForFinished());
        QCOMPARE(laterSaver.exitCode(), 0);
        QVERIFY(OpenDataSet(true));
        QCOMPARE(photoIds(), (QStringList{"000001", "000003"}));
    }

    void killedBuildLeavesNoHalfBuiltFile_data()
    {
        QTest::addColumn<bool>("dataSet");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("file");
        QTest::newRow("new data set") << false << qint64(0) << DataSetFileName;
        QTest::newRow("image catalogue") << true << ImageDatabaseLimit << StoreCatalogueFileName;
        QTest::newRow("next image database") << true << qint64(1000) << QStringLiteral("snvi0002.dat");
    }

    void killedBuildLeavesNoHalfBuiltFile()
    {
        QFETCH(bool, dataSet);
        QFETCH(qint64, limit);
        QFETCH(QString, file);
        const QString image = writeImage(QStringLiteral("photo.jpg"), 5000);
        if (dataSet) {
            QVERIFY(m_env->openNewDataSet());
            SetImageDatabaseLimit(limit);
            // A full first image database makes the next import start a new one.
            if (limit < ImageDatabaseLimit) {
                QString name = QStringLiteral("first.jpg");
                QCOMPARE(ImportImageToStore(image, name), StoreHomeFolder);
            }
            closeDataSet();
        }
        QProcess child;
        startChild(child,
                   dataSet ? QStringList{QStringLiteral("import"), image, QString::number(limit), QStringLiteral("1")}
                           : QStringList{QStringLiteral("new")},
                   QStringLiteral("template.table:kill"));
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY2(!QFile::exists(dataFile(file)), "a file cut short in its making is not there under its name");

        // The same operation done again works.
        if (!dataSet)
            QVERIFY(m_env->openNewDataSet());
        else
            QVERIFY(OpenDataSet(true));
        QString name = QStringLiteral("again.jpg");
        QCOMPARE(ImportImageToStore(image, name), StoreHomeFolder);
        QCOMPARE(extracted(name), contents(image));
        QVERIFY(m_env->dialogs().asked().isEmpty());
    }

    void journalOfAKilledBuildIsNotPlayedIntoTheNextOne()
    {
        QVERIFY(m_env->openNewDataSet());
        // A build killed in the middle of a transaction whose pages already reached the file.
        const QString building = dataFile(StoreCatalogueFileName) + QStringLiteral(".building");
        QProcess writer;
        writer.start(QStringLiteral("sqlite3"), {building});
        QVERIFY(writer.waitForStarted());
        writer.write(
            "PRAGMA journal_mode = DELETE;\nCREATE TABLE Folder (x);\nPRAGMA cache_size = 1;\nBEGIN;\n"
            "CREATE TABLE Filler (x);\nWITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
            "INSERT INTO Filler SELECT randomblob(1000) FROM n;\n.print written\n");
        while (!writer.readAllStandardOutput().contains("written"))
            QVERIFY(writer.waitForReadyRead());
        writer.kill();
        QVERIFY(writer.waitForFinished());
        QVERIFY(QFile::exists(building + QStringLiteral("-journal")));

        const QString image = writeImage(QStringLiteral("photo.jpg"), 3000);
        QString name = QStringLiteral("photo.jpg");
        QCOMPARE(ImportImageToStore(image, name), StoreHomeFolder);
        QCOMPARE(extracted(name), contents(image));
        QVERIFY2(m_env->dialogs().asked().isEmpty(), qPrintable(m_env->dialogs().lastMessage()));
    }

    void storeFileWithoutTablesIsMadeAgain_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("catalogue") << StoreCatalogueFileName;
        QTest::newRow("image database") << QStringLiteral("snvi0001.dat");
    }

    void storeFileWithoutTablesIsMadeAgain()
    {
        QFETCH(QString, file);
        QVERIFY(m_env->openNewDataSet());
        QVERIFY(QFile::copy(app::ctx().programFolder + TemplateFileName, dataFile(file)));
        const QString image = writeImage(QStringLiteral("photo.jpg"), 3000);
        QString name = QStringLiteral("photo.jpg");
        QCOMPARE(ImportImageToStore(image, name), StoreHomeFolder);
        QCOMPARE(extracted(name), contents(image));
    }

    void dataSetWithoutTablesIsRefusedPlainly()
    {
        QVERIFY(QFile::copy(app::ctx().programFolder + TemplateFileName, dataFile(DataSetFileName)));
        m_env->dialogs().answer(app::Answer::Ok);
        QVERIFY(!OpenDataSet(true));
        QVERIFY2(m_env->dialogs().lastMessage().contains(QStringLiteral("is not a complete Snapvale data set")),
                 qPrintable(m_env->dialogs().lastMessage()));
    }

    void refusedFileIsLeftAsItWas_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told"); // what the message says
        QTest::newRow("another program's database") << "foreign"
                                                    << "is not a Snapvale data set.";
        QTest::newRow("another password")
            << "password"
            << "is protected by another database password than the one Snapvale is set to use";
        QTest::newRow("zero bytes") << "empty"
                                    << "is not a Snapvale data set.";
        QTest::newRow("another program's database with its log") << "foreign log"
                                                                 << "is not a Snapvale data set.";
        QTest::newRow("another program's database with a hot journal") << "foreign journal"
                                                                       << "is not a Snapvale data set.";
    }

    // Another program's database as a crash leaves it: its last changes still in a write-ahead
    // log (or, for a rollback journal, half written with the journal beside it).
    void writeForeignWithLog(const QString &path, bool journal)
    {
        const QString scratch = m_env->root() + QStringLiteral("/scratch.db");
        const QString suffix = journal ? QStringLiteral("-journal") : QStringLiteral("-wal");
        Database other(scratch, {false, false, true});
        other.scalar(journal ? QStringLiteral("PRAGMA journal_mode = DELETE")
                             : QStringLiteral("PRAGMA journal_mode = WAL"));
        other.execute(QStringLiteral("CREATE TABLE Notes (Text)"));
        for (int i = 0; i < 200; ++i)
            other.execute(QStringLiteral("INSERT INTO Notes VALUES (randomblob(1000))"));
        other.execute(QStringLiteral("PRAGMA cache_size = 1")); // changes reach the file before the commit
        Transaction tx(other);
        other.execute(QStringLiteral("UPDATE Notes SET Text = 'changed'"));
        if (!journal)
            tx.commit();
        QVERIFY(QFile::copy(scratch, path));
        QVERIFY(QFile::copy(scratch + suffix, path + suffix));
    }

    void refusedFileIsLeftAsItWas()
    {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        const QString path = dataFile(DataSetFileName);
        if (kind == QLatin1String("foreign")) {
            Database other(path, {false, false, true});
            other.execute(QStringLiteral("CREATE TABLE Notes (Text)"));
            other.execute(QStringLiteral("INSERT INTO Notes VALUES ('keep me')"));
        } else if (kind == QLatin1String("password")) {
            QVERIFY(m_env->openNewDataSet());
            closeDataSet();
            Database ours(path, {});
            Workspace::setDatabasePassword(ours, QStringLiteral("someone else's"));
        } else if (kind.startsWith(QLatin1String("foreign "))) {
            writeForeignWithLog(path, kind == QLatin1String("foreign journal"));
            QVERIFY(QFile::exists(path + QStringLiteral("-wal")) || QFile::exists(path + QStringLiteral("-journal")));
        } else {
            QFile empty(path);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        const QByteArray before = contents(path);
        const QByteArray logBefore = contents(path + QStringLiteral("-wal"));
        const QByteArray journalBefore = contents(path + QStringLiteral("-journal"));
        m_env->dialogs().answer(app::Answer::Ok);
        QVERIFY(!OpenDataSet(true));
        QCOMPARE(contents(path), before);
        QCOMPARE(contents(path + QStringLiteral("-wal")), logBefore);
        QCOMPARE(contents(path + QStringLiteral("-journal")), journalBefore);
        QVERIFY2(m_env->dialogs().lastMessage().contains(told), qPrintable(m_env->dialogs().lastMessage()));
    }

    void compactedCopyOfAnInterruptedRunGoesAtOpen()
    {
        QVERIFY(m_env->openNewDataSet());
        closeDataSet();
        QFile leftover(dataFile(CompactedFileName));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write("left by a compaction that was cut short");
        leftover.close();
        QVERIFY(OpenDataSet(true));
        QVERIFY(!QFile::exists(dataFile(CompactedFileName)));
    }

    void filesOfKilledBuildsGoAtOpen()
    {
        QVERIFY(m_env->openNewDataSet());
        closeDataSet();
        const QStringList leftovers{"Snapvale.cfg.building", "snvi0002.dat.building", "snvi0002.dat.building-journal",
                                    "Explore.cfg.building-journal", "Notes.qrn.building"};
        for (const QString &name : leftovers) {
            QFile file(dataFile(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("left by a build that was cut short");
        }
        QVERIFY(OpenDataSet(true));
        QCOMPARE(QDir(m_env->dataFolder()).entryList({QStringLiteral("*.building*")}, QDir::Files), QStringList());
        QVERIFY(QFile::exists(dataFile(DataSetFileName)));
    }

    void viewingCopiesOfAKilledRunAreCleared()
    {
        QVERIFY(m_env->openNewDataSet());
        const QString image = writeImage(QStringLiteral("photo.jpg"), 4000);
        QString name = QStringLiteral("photo.jpg");
        QCOMPARE(ImportImageToStore(image, name), StoreHomeFolder);
        closeDataSet();
        const QString temp = m_env->root() + QStringLiteral("/tmp");
        QVERIFY(QDir().mkpath(temp));

        QProcess killed;
        startChild(killed, {QStringLiteral("view"), name}, {}, temp);
        QVERIFY(killed.waitForReadyRead());
        const QString killedCopy = QString::fromLocal8Bit(killed.readLine().trimmed()).section(QLatin1Char(' '), 1);
        QVERIFY(QFile::exists(killedCopy));
        killed.kill();
        QVERIFY(killed.waitForFinished());

        QProcess next;
        startChild(next, {QStringLiteral("view"), name}, {}, temp);
        QVERIFY(next.waitForReadyRead());
        const QString nextCopy = QString::fromLocal8Bit(next.readLine().trimmed()).section(QLatin1Char(' '), 1);
        QCOMPARE(contents(nextCopy), contents(image));
        QVERIFY2(!QFile::exists(killedCopy), "the killed run's copy is cleared by the next run");
        next.closeWriteChannel();
        QVERIFY(next.waitForFinished());
        QCOMPARE(next.exitCode(), 0);
        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void imageRowsOfAKilledImportAreReclaimed()
    {
        QVERIFY(m_env->openNewDataSet());
        const QString image = writeImage(QStringLiteral("photo.jpg"), 4000);
        QString name = QStringLiteral("kept.jpg");
        QCOMPARE(ImportImageToStore(image, name), StoreHomeFolder);
        closeDataSet();
        ReleaseImageStoreCache();
        QProcess child;
        startChild(child, {QStringLiteral("import"), image, QString::number(ImageDatabaseLimit), QStringLiteral("1")},
                   QStringLiteral("import.bytes-stored:kill"));
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const auto imageRows = [this] {
            return Database(dataFile(QStringLiteral("snvi0001.dat")), {false, true, false})
                .scalar(QStringLiteral("SELECT COUNT(*) FROM Image"))
                .toInt();
        };
        QCOMPARE(imageRows(), 2);
        CompactDataSetFile();
        QCOMPARE(imageRows(), 1);
        QVERIFY(OpenDataSet(true));
        QCOMPARE(extracted(name), contents(image));
    }

    // An image database cut short or with a damaged header is kept aside, the images that still
    // read go into a new file of its name, and imports go on.
    void damagedImageDatabaseIsRepaired_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("lost");
        // Each image ends on a leaf page after its overflow pages: a cut through the last page
        // loses the last image only.
        QTest::newRow("cut through its last page") << "truncate" << QStringList{"photo3.jpg"};
        QTest::newRow("header damaged") << "header" << QStringList{"photo1.jpg", "photo2.jpg", "photo3.jpg"};
    }

    void damagedImageDatabaseIsRepaired()
    {
        QFETCH(QString, damage);
        QFETCH(QStringList, lost);
        QVERIFY(m_env->openNewDataSet());
        QStringList names;
        QHash<QString, QString> sources;
        for (int i = 1; i <= 3; ++i) {
            const QString image = writeImage(QStringLiteral("photo%1.jpg").arg(i), 300 * 1024 + i);
            QString name = QStringLiteral("photo%1.jpg").arg(i);
            QCOMPARE(ImportImageToStore(image, name), StoreHomeFolder);
            names << name;
            sources.insert(name, image);
        }
        closeDataSet();
        ReleaseImageStoreCache();
        const QString path = dataFile(QStringLiteral("snvi0001.dat"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            if (damage == QLatin1String("truncate")) {
                QVERIFY(file.resize(file.size() - 1000));
            } else {
                file.write(QByteArray(100, char(0x5a)));
            }
        }
        const QByteArray damaged = contents(path);

        QList<StoreFileRepair> repairs;
        CompactDataSetFile(&repairs);
        QCOMPARE(repairs.size(), 1);
        const StoreFileRepair &repair = repairs.first();
        QCOMPARE(repair.fileName, QStringLiteral("snvi0001.dat"));
        QCOMPARE(repair.keptAs, QStringLiteral("snvi0001.damaged.dat"));
        QCOMPARE(contents(dataFile(repair.keptAs)), damaged);
        QCOMPARE(repair.saved, 3 - lost.size());
        QStringList lostNames;
        for (const StoredImage &image : repair.lost) {
            QCOMPARE(image.folder, StoreHomeFolder);
            QCOMPARE(image.imageDatabaseId, QStringLiteral("0001"));
            lostNames << image.name;
        }
        lostNames.sort();
        QCOMPARE(lostNames, lost);
        QCOMPARE(Database(path, {false, true, false}).scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));

        // Every image is either whole or named as lost; the store takes the next one.
        QVERIFY(OpenDataSet(true));
        for (const QString &name : std::as_const(names))
            QCOMPARE(extracted(name),
                     lost.contains(name) ? QByteArray("<not extracted>") : contents(sources.value(name)));
        QString next = QStringLiteral("next.jpg");
        QCOMPARE(ImportImageToStore(sources.value(names.first()), next), StoreHomeFolder);
        QCOMPARE(extracted(next), contents(sources.value(names.first())));
        // A second compaction finds nothing more to repair.
        closeDataSet();
        ReleaseImageStoreCache();
        repairs.clear();
        CompactDataSetFile(&repairs);
        QVERIFY(repairs.isEmpty());
        QVERIFY(m_env->dialogs().asked().isEmpty());
    }

    // A thumbnail database damaged with its write-ahead log still beside it: the log goes aside
    // with the damaged file and is never replayed into the new one.
    void damagedThumbnailDatabaseKeepsItsLog()
    {
        QVERIFY(m_env->openNewDataSet());
        app::ctx().makeThumbnail = [](QIODevice &image) { return image.read(100); };
        const QString image = writeImage(QStringLiteral("photo.jpg"), 300 * 1024);
        QString name = QStringLiteral("photo.jpg");
        QCOMPARE(ImportImageToStore(image, name), StoreHomeFolder);
        app::ctx().makeThumbnail = nullptr;
        closeDataSet();
        ReleaseImageStoreCache();
        const QString path = dataFile(QStringLiteral("snvt0001.dat"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write(QByteArray(100, char(0x5a)));
            QFile log(path + QStringLiteral("-wal"));
            QVERIFY(log.open(QIODevice::WriteOnly));
            log.write(QByteArray(4096, char(0x33)));
        }

        QList<StoreFileRepair> repairs;
        CompactDataSetFile(&repairs);
        QCOMPARE(repairs.size(), 1);
        QCOMPARE(repairs.first().keptAs, QStringLiteral("snvt0001.damaged.dat"));
        QCOMPARE(repairs.first().lostThumbnails, 1);
        QCOMPARE(contents(dataFile(QStringLiteral("snvt0001.damaged.dat-wal"))), QByteArray(4096, char(0x33)));
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        QCOMPARE(Database(path, {false, true, false}).scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
        QCOMPARE(Database(path, {false, true, false}).scalar(QStringLiteral("SELECT COUNT(*) FROM Thumb")).toInt(), 0);
        QVERIFY(OpenDataSet(true));
        QCOMPARE(extracted(name), contents(image));
    }

    void damagedFileNamesSayWhatTheyAre_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << QStringList{"snvi0001.dat"} << "snvi0001.damaged.dat";
        QTest::newRow("second") << QStringList{"snvi0001.dat", "snvi0001.damaged.dat"} << "snvi0001.damaged-2.dat";
        QTest::newRow("third") << QStringList{"snvi0001.damaged.dat", "snvi0001.damaged-2.dat"}
                               << "snvi0001.damaged-3.dat";
    }

    void damagedFileNamesSayWhatTheyAre()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        QCOMPARE(DamagedFileName(QStringLiteral("snvi0001.dat"), taken), expected);
    }

    // Room freed by reclaimed image rows goes back, so that the rollover rule sees the real size.
    void reclaimedImageGivesItsRoomBack()
    {
        QVERIFY(m_env->openNewDataSet());
        const QString small = writeImage(QStringLiteral("small.jpg"), 4000);
        const QString large = writeImage(QStringLiteral("large.jpg"), 3 * 1024 * 1024);
        QString name = QStringLiteral("kept.jpg");
        QCOMPARE(ImportImageToStore(small, name), StoreHomeFolder);
        closeDataSet();
        ReleaseImageStoreCache();
        QProcess child;
        startChild(child, {QStringLiteral("import"), large, QString::number(ImageDatabaseLimit), QStringLiteral("1")},
                   QStringLiteral("import.bytes-stored:kill"));
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QString path = dataFile(QStringLiteral("snvi0001.dat"));
        QVERIFY(QFileInfo(path).size() > 3 * 1024 * 1024);
        CompactDataSetFile();
        QVERIFY2(QFileInfo(path).size() < 1024 * 1024, qPrintable(QString::number(QFileInfo(path).size())));
        QVERIFY(OpenDataSet(true));
        QCOMPARE(extracted(name), contents(small));
    }

    void damagedTablePageIsSalvaged()
    {
        QVERIFY(m_env->openNewDataSet());
        addPhotos(300);
        test::addPerson(1, QStringLiteral("Ann"));
        test::addPerson(2, QStringLiteral("Bob"));
        closeDataSet();
        const QString path = dataFile(DataSetFileName);
        qint64 page = 0, pageSize = 0;
        {
            Database db(path, {false, true, false});
            pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
            QVariantList leaves;
            for (auto rows = db.openQuery(QStringLiteral(
                     "SELECT pageno FROM dbstat WHERE name = 'Photo' AND pagetype = 'leaf' ORDER BY pageno"));
                 !rows->eof(); rows->moveNext())
                leaves << rows->value(0);
            QVERIFY(leaves.size() > 4);
            page = leaves.at(leaves.size() / 2).toLongLong();
        }
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek((page - 1) * pageSize));
            file.write(QByteArray(pageSize, char(0x5a)));
        }
        QCOMPARE(CompactDataSetFile(), QStringList{QStringLiteral("Photo")});
        QVERIFY(!QFile::exists(dataFile(CompactedFileName)));
        QVERIFY(OpenDataSet(true));
        Database &db = currentDataSet().db();
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(Name, ',') FROM People")).toString(),
                 QStringLiteral("Ann,Bob"));
        const QStringList ids = photoIds();
        QVERIFY(ids.size() > 250 && ids.size() < 300);
        // The rows before and after the damaged page are all there, in their order.
        QCOMPARE(ids.first(), QStringLiteral("000001"));
        QCOMPARE(ids.last(), QStringLiteral("000300"));
        QCOMPARE(currentDataSet().photo().recordCount(), ids.size());
        QVERIFY(m_env->dialogs().asked().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFileSafety)
#include "tst_filesafety.moc"
