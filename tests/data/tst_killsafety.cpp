// Processes killed at random moments of the file operations that make or replace files: the
// first import into the image store, the import that starts a new image database, making a new
// data set, compaction and the upgrade of a data set kept from an earlier template. Whatever moment the kill lands on, every committed row is there and
// every file can be used.
#include "datachildprocess.h"
#include "nexttemplate.h"
#include "catalogueseed.h"
#include "testenvironment.h"

#include "app/appcontext.h"
#include "data/compaction.h"
#include "data/credentials.h"
#include "data/dataset.h"
#include "data/durablefile.h"
#include "data/engine/database.h"
#include "data/engine/engineerror.h"
#include "data/engine/workspace.h"
#include "data/backupfolder.h"
#include "data/imagestore.h"
#include "data/schemabuilder.h"
#include "data/schemaupgrade.h"
#include "data/thumbnailstore.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

using namespace snv;
using namespace snv::data;

namespace {
constexpr int Runs = 30;
constexpr qint64 SmallLimit = 1000; // every image database is full after one image
constexpr int Photos = 200;
const QString LargeName = QStringLiteral("large.jpg");
} // namespace

class TestKillSafety : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;
    QString m_image;
    QString m_largeImage; // just past the real limit of an image database
    QString m_next;       // a program folder with a template beyond the build's

    QString runFolder(int run) const { return m_env->root() + QStringLiteral("/run%1/").arg(run); }

    // The data set a run starts from.
    bool prepare(const QString &operation, const QString &folder)
    {
        QDir().mkpath(folder);
        app::ctx().dataPath = folder;
        if (operation == QLatin1String("new"))
            return true;
        if (operation == QLatin1String("upgrade")) {
            RemoveDatabaseFile(folder + DataSetFileName);
            return QFile::copy(test::keptDataSets().constLast(), folder + DataSetFileName);
        }
        CreateDatabaseFromTemplate(*LogOnWorkspace(), DataSetFileName, folder);
        OpenDataSetFile();
        if (operation == QLatin1String("rollover")) {
            SetImageDatabaseLimit(SmallLimit);
            QString name = QStringLiteral("first.jpg");
            ImportImageToStore(m_image, name);
        } else if (operation == QLatin1String("real rollover")) {
            // One image just past the real limit: the next import starts "snvi0002.dat".
            SetImageDatabaseLimit(ImageDatabaseLimit);
            if (!QFile::exists(m_largeImage) && !test::writeRandomFile(m_largeImage, ImageDatabaseLimit + 1))
                return false;
            QString name = LargeName;
            ImportImageToStore(m_largeImage, name);
        } else if (operation == QLatin1String("compact")) {
            Transaction tx(currentDataSet().db());
            for (int i = 1; i <= Photos; ++i)
                test::addCard(i, {{"Note", QString(300, QLatin1Char('n'))}});
            tx.commit();
        }
        app::ctx().dataSet.reset();
        ReleaseImageStoreCache();
        return true;
    }

    QStringList childArguments(const QString &operation) const
    {
        if (operation == QLatin1String("import"))
            return {QStringLiteral("import"), m_image, QString::number(ImageDatabaseLimit), QStringLiteral("2")};
        if (operation == QLatin1String("rollover"))
            return {QStringLiteral("import"), m_image, QString::number(SmallLimit), QStringLiteral("2")};
        if (operation == QLatin1String("real rollover"))
            return {QStringLiteral("import"), m_image, QString::number(ImageDatabaseLimit), QStringLiteral("2")};
        if (operation == QLatin1String("upgrade"))
            return {QStringLiteral("open")};
        return {operation};
    }

    // Runs the child; kills it `killAfter` ms after it is ready (never when negative). Returns
    // its output and how long the operation took.
    QByteArray runChild(const QString &operation, const QString &folder, qint64 killAfter, qint64 *took = nullptr)
    {
        app::ctx().programFolder =
            operation == QLatin1String("upgrade") ? m_next : test::TestEnvironment::programFolder();
        return test::runDataChild(m_env->root(), folder, childArguments(operation), killAfter, took);
    }

    // What a killed run must leave: a usable data set with every committed row.
    void check(const QString &operation, const QByteArray &output)
    {
        if (operation == QLatin1String("new")) {
            if (output.contains("done"))
                QVERIFY(QFile::exists(app::ctx().dataPath + DataSetFileName));
            CreateDatabaseFromTemplate(*LogOnWorkspace(), DataSetFileName, app::ctx().dataPath);
        }
        if (operation == QLatin1String("upgrade"))
            checkUpgrade(output);
        OpenDataSetFile();
        QVERIFY(!QFile::exists(app::ctx().dataPath + CompactedFileName));
        QCOMPARE(currentDataSet().db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
        if (operation == QLatin1String("compact"))
            QCOMPARE(currentDataSet().db().scalar(QStringLiteral("SELECT COUNT(DISTINCT PhotoID) FROM Photo")).toInt(),
                     Photos);
        if (operation == QLatin1String("real rollover") && output.contains("done"))
            QVERIFY(QFile::exists(app::ctx().dataPath + ImageDatabaseFileName(QStringLiteral("0002"))));
        // Every stored image comes back whole, and the store takes the next one.
        const QStringList stored = StoredImageNames(StoreHomeFolder);
        QVERIFY(stored.size() >= output.count("stored "));
        QString name = QStringLiteral("after.jpg");
        QCOMPARE(ImportImageToStore(m_image, name), StoreHomeFolder);
        const QByteArray expected = test::fileContents(m_image);
        auto thumbnails = std::make_unique<ThumbnailStore>();
        const QString thumbFile = m_env->root() + QStringLiteral("/thumb.jpg");
        int withThumbnail = 0;
        for (const QString &image : stored + QStringList{name}) {
            const TemporaryImageFile copy = extractForViewing(StoreHomeFolder, image);
            const QByteArray wanted = image == LargeName ? test::fileContents(m_largeImage) : expected;
            QVERIFY2(copy.isValid() && test::fileContents(copy.path()) == wanted, qPrintable(image));
            // A thumbnail the catalogue names is there (the child's are the image's first bytes).
            qint64 id = 0;
            QString databaseId, thumbId;
            LocateStoredImage(currentDataSet().workspace(), image, StoreHomeFolder, id, databaseId, thumbId);
            if (thumbId != NoThumbDatabase) {
                QVERIFY2(thumbnails->extract(id, thumbId, thumbFile), qPrintable(image));
                QCOMPARE(test::fileContents(thumbFile), wanted.left(1024));
                ++withThumbnail;
            }
        }
        QVERIFY(withThumbnail >= output.count("stored "));
        thumbnails.reset();
        app::ctx().dataSet.reset();
        ReleaseImageStoreCache();
        // Every file of the store is sound, as the program opens it (a journal left is rolled back).
        const QStringList storeFiles =
            QDir(app::ctx().dataPath)
                .entryList({StoreCatalogueFileName, QStringLiteral("snvi????.dat"), QStringLiteral("snvt????.dat")},
                           QDir::Files);
        for (const QString &file : storeFiles)
            QVERIFY2(Database(app::ctx().dataPath + file, {}).scalar(QStringLiteral("PRAGMA integrity_check")).toString()
                         == QLatin1String("ok"),
                     qPrintable(file));
        QVERIFY2(m_env->dialogs().asked().isEmpty(), qPrintable(m_env->dialogs().lastMessage()));
    }

    // The data set is the kept one or the upgraded one, never anything between; every backup
    // that got its name holds the kept data set whole.
    void checkUpgrade(const QByteArray &output)
    {
        const QString kept = test::keptDataSets().constLast();
        Database before(kept, {false, true, false});
        const QHash<QString, qint64> counts = TableRowCounts(before);
        {
            // Not read-only: the log a kill left is played in first, as the program's open does.
            Database db(app::ctx().dataPath + DataSetFileName, {});
            const int missing = FindSchemaGap(*LogOnWorkspace(), db, DataSetFileName).describe().size();
            QVERIFY2(missing == 0 || missing == 4, qPrintable(QString::number(missing)));
            if (output.contains("done"))
                QCOMPARE(missing, 0);
            QCOMPARE(TableRowCounts(db).value(QStringLiteral("Photo")), counts.value(QStringLiteral("Photo")));
        }
        const QDir backups(m_env->root() + QStringLiteral("/share/Snapvale/Backups"));
        for (const QString &name : backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (name.endsWith(IncompleteSuffix))
                continue;
            QVERIFY2(QFile::exists(backups.filePath(name + QLatin1Char('/') + BackupInfoFileName)), qPrintable(name));
            QCOMPARE(CheckDatabaseCopy(backups.filePath(name + QLatin1Char('/') + DataSetFileName), counts), QString());
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_image = m_env->root() + QStringLiteral("/photo.jpg");
        m_largeImage = m_env->root() + QStringLiteral("/large.jpg");
        QVERIFY(test::writeRandomFile(m_image, 300 * 1024));
        m_next = test::makeNextProgramFolder(m_env->root() + QStringLiteral("/next"));
        QVERIFY(!m_next.isEmpty());
    }

    void cleanupTestCase() { m_env.reset(); }

    void everyCommittedRowSurvivesAKill_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("first store import") << "import";
        QTest::newRow("new image database") << "rollover";
        QTest::newRow("new data set") << "new";
        QTest::newRow("compaction") << "compact";
        QTest::newRow("new image database at the real limit") << "real rollover";
        QTest::newRow("upgrade of a kept data set") << "upgrade";
    }

    void killedAtEachStepOfTheUpgrade_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<int>("missing"); // what the data set lacks afterwards
        QTest::newRow("backup copied, not yet checked") << "upgrade.copied" << 4;
        QTest::newRow("tables added, not yet committed") << "upgrade.changed" << 4;
        QTest::newRow("committed") << "upgrade.done" << 0;
    }

    void killedAtEachStepOfTheUpgrade()
    {
        QFETCH(QString, point);
        QFETCH(int, missing);
        const QString folder = runFolder(100);
        QDir(folder).removeRecursively();
        QVERIFY(prepare(QStringLiteral("upgrade"), folder));
        app::ctx().programFolder = m_next;
        QProcess child;
        test::startDataChild(child, m_env->root(), folder, childArguments(QStringLiteral("upgrade")),
                             point + QStringLiteral(":kill"));
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        {
            Database db(folder + DataSetFileName, {});
            QCOMPARE(FindSchemaGap(*LogOnWorkspace(), db, DataSetFileName).describe().size(), missing);
        }
        checkUpgrade("");
        // The next start upgrades it, or finds nothing left to add.
        OpenDataSetFile();
        QCOMPARE(FindSchemaGap(currentDataSet().workspace(), currentDataSet().db(), DataSetFileName).describe().size(),
                 0);
        app::ctx().dataSet.reset();
        QDir(folder).removeRecursively();
    }

    void everyCommittedRowSurvivesAKill()
    {
        QFETCH(QString, operation);
        SetImageDatabaseLimit(ImageDatabaseLimit);
        // How long the operation takes uncut: the kills land anywhere within that.
        qint64 span = 0;
        QVERIFY(prepare(operation, runFolder(0)));
        QVERIFY(runChild(operation, runFolder(0), -1, &span).contains("done"));
        check(operation, "");
        // Past the real limit every run writes over 100 MiB: one kill is enough there.
        const int runs = operation == QLatin1String("real rollover") ? 1 : Runs;
        for (int run = 1; run <= runs; ++run) {
            const QString folder = runFolder(run);
            QVERIFY(prepare(operation, folder));
            const QByteArray output = runChild(operation, folder, QRandomGenerator::global()->bounded(span + 2));
            try {
                check(operation, output);
            } catch (const EngineError &e) {
                QFAIL(qPrintable(QStringLiteral("run %1: %2 %3").arg(run).arg(e.number()).arg(e.description())));
            }
            if (QTest::currentTestFailed()) {
                qWarning("run %d of %s failed; output: %s", run, qPrintable(operation), output.constData());
                return;
            }
            QDir(folder).removeRecursively();
        }
    }
};

QTEST_GUILESS_MAIN(TestKillSafety)
#include "tst_killsafety.moc"
