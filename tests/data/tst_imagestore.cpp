// The internal image store: stored names, image database rollover, byte-exact round trips and
// imports that fail without leaving anything behind.
#include "testenvironment.h"
#include "fifowriter.h"

#include "app/appcontext.h"
#include "data/credentials.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/engineerror.h"
#include "data/engine/statement.h"
#include "data/imagestore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace snv;
using namespace snv::data;

class TestImageStore : public QObject {
    Q_OBJECT

private:
    // Created afresh by init() for every test and dropped in cleanup(), so each test starts with
    // its own empty data set and data folder.
    std::unique_ptr<test::TestEnvironment> m_env;

    // Builds the path as root plus '/' plus name and overwrites any file already there. It returns
    // an empty path when the file cannot be opened or fewer bytes than given were written.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_env->root() + QLatin1Char('/') + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

    // Opens the store catalogue as a new connection on each call, through the current data set's
    // workspace and with the engine's connect text. Temporaries such as catalogue()->scalar(...)
    // close it again at the end of the statement.
    static std::unique_ptr<Database> catalogue()
    {
        return currentDataSet().workspace().openDatabase(ctx().dataPath + StoreCatalogueFileName, OpenOptions{},
                                                         engineCredentials().connectText());
    }

    // Checks that the catalogue file exists first, so a test whose store was never created gets 0
    // without opening the catalogue.
    static qint64 storedImageCount()
    {
        if (!QFile::exists(ctx().dataPath + StoreCatalogueFileName))
            return 0;
        return catalogue()->scalar(QStringLiteral("SELECT COUNT(*) FROM ImageProperties")).toLongLong();
    }

    // Reads the ID of the image database that receives the next import, a four-digit text such as
    // "0001".
    static QString receivingDatabase()
    {
        return catalogue()->scalar(QStringLiteral("SELECT ImageDatabaseID FROM ImageDatabaseID")).toString();
    }

    // Each call overwrites source.bin, so the imports of a test never share a source file.
    // ImportImageToStore may rename the name it is given, so the return value is the stored name,
    // for example "beach (1).jpg", or empty when no folder came back.
    QString import(const QByteArray &bytes, QString name = QStringLiteral("beach.jpg"))
    {
        const QString source = writeFile(QStringLiteral("source.bin"), bytes);
        const QString folder = ImportImageToStore(source, name);
        return folder.isEmpty() ? QString() : name;
    }

    // Looks the name up in the home folder; id stays 0 when nothing matches. Failures return
    // marker texts instead of an empty array, so that an empty image cannot pass for a failed
    // extraction. out.bin is overwritten on every call.
    QByteArray extracted(const QString &name)
    {
        qint64 id = 0;
        QString databaseId, thumbId;
        LocateStoredImage(currentDataSet().workspace(), name, StoreHomeFolder, id, databaseId, thumbId);
        const QString out = m_env->root() + QStringLiteral("/out.bin");
        if (id == 0 || !ExtractStoredImage(id, databaseId, out))
            return QByteArray("<not extracted>");
        QFile file(out);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    // How a database file says it is written: 1 with a rollback journal, 2 with a write-ahead log.
    static int writeVersion(const QString &path)
    {
        // Byte 18 is the 19th byte of the header, so fewer than 19 bytes read, or a file that
        // cannot be opened, gives -1.
        QFile file(path);
        const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(19) : QByteArray();
        return header.size() == 19 ? int(header.at(18)) : -1;
    }

    // Uses a fixed seed of 7, so equal sizes always give equal bytes, and any failure repeats from
    // run to run.
    static QByteArray randomBytes(qint64 size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator generator(7);
        for (char &c : bytes)
            c = char(generator.bounded(256));
        return bytes;
    }

private Q_SLOTS:
    // Runs before every test. A test that calls it itself, as aLoweredLimitLastsOneRun does,
    // replaces the current environment with a new one.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
    }

    // Releases the store cache before the environment is destroyed. It also gives the owner write
    // permission on the data folder again, in case readOnlyStoreFolderAddsNothing stopped before
    // restoring it.
    void cleanup()
    {
        ReleaseImageStoreCache();
        QFile::setPermissions(m_env->dataFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env.reset();
    }

    // 104857600 is 100 × 1024 × 1024. That length is still not full; only a length strictly beyond
    // it is.
    void fullDatabaseBoundary_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("full");
        QTest::newRow("empty") << qint64(0) << false;
        QTest::newRow("exactly 100 MiB") << qint64(104857600) << false;
        QTest::newRow("one byte more") << qint64(104857601) << true;
        QTest::newRow("far beyond") << qint64(300000000) << true;
    }

    void fullDatabaseBoundary()
    {
        QFETCH(qint64, length);
        QFETCH(bool, full);
        QCOMPARE(ImageDatabaseFull(length), full);
    }

    // Database IDs are four digits with leading zeros. Incrementing keeps the width, so "0009"
    // becomes "0010" and "0999" becomes "1000".
    void databaseNumbers()
    {
        QCOMPARE(ImageDatabaseFileName(QStringLiteral("0001")), QStringLiteral("snvi0001.dat"));
        QCOMPARE(NextImageDatabaseId(QStringLiteral("0009")), QStringLiteral("0010"));
        QCOMPARE(NextImageDatabaseId(QStringLiteral("0999")), QStringLiteral("1000"));
    }

    // The number is inserted before the last dot, and a name with no dot gets it at the end.
    // Folder parts written with '\' or '/' are dropped before the check.
    void uniqueNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << "beach.jpg" << QStringList{} << "beach.jpg";
        QTest::newRow("taken once") << "beach.jpg" << QStringList{"beach.jpg"} << "beach (1).jpg";
        QTest::newRow("taken twice") << "beach.jpg" << QStringList{"beach.jpg", "beach (1).jpg"} << "beach (2).jpg";
        QTest::newRow("folder part dropped") << "C:\\Photos\\beach.jpg" << QStringList{} << "beach.jpg";
        QTest::newRow("slash folder dropped") << "/home/a/beach.jpg" << QStringList{} << "beach.jpg";
        QTest::newRow("no extension") << "scan" << QStringList{"scan"} << "scan (1)";
        QTest::newRow("two dots") << "a.b.png" << QStringList{"a.b.png"} << "a.b (1).png";
        // Names longer than the field are shortened before the extension, the same for a card.
        QTest::newRow("300 characters") << QString(296, QLatin1Char('a')) + ".jpg" << QStringList{}
                                        << QString(251, QLatin1Char('a')) + ".jpg";
        // 251 characters plus ".jpg" is 255. Adding " (1)" (4 characters) forces the stem down to
        // 247, and 247 + 8 is 255 again.
        QTest::newRow("255 characters and a number")
            << QString(251, QLatin1Char('a')) + ".jpg" << QStringList{QString(251, QLatin1Char('a')) + ".jpg"}
            << QString(247, QLatin1Char('a')) + " (1).jpg";
        // The emoji takes two UTF-16 units at positions 251 and 252. Cutting the stem to 251 units
        // would split the pair, so the whole character goes, and so does the "b" after it, leaving
        // 250 a's.
        QTest::newRow("no character cut in two")
            << QString(250, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") + "b.jpg" << QStringList{}
            << QString(250, QLatin1Char('a')) + ".jpg";
    }

    void uniqueNames()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        // The lambda answers whether a candidate name is taken. Here that means being in the row's
        // list, with an exact match.
        QCOMPARE(UniqueStoredName(name, [&](const QString &candidate) { return taken.contains(candidate); }), expected);
    }

    // The first import creates snvi0001.dat and makes it the receiving database. The catalogue row
    // records FileSize 3 for "abc", FileType taken from the name's extension, and the full source
    // path. No dialog may appear.
    void firstImportCreatesTheFirstImageDatabase()
    {
        QCOMPARE(import("abc"), QStringLiteral("beach.jpg"));
        QVERIFY(QFile::exists(m_env->dataFolder() + QStringLiteral("snvi0001.dat")));
        QCOMPARE(receivingDatabase(), QStringLiteral("0001"));
        auto row = catalogue()->openQuery(QStringLiteral("SELECT * FROM ImageProperties"));
        QCOMPARE(row->text(QStringLiteral("KeyID")), QStringLiteral("_0000"));
        QCOMPARE(row->text(QStringLiteral("ThumbDatabaseID")), QStringLiteral("0000"));
        QCOMPARE(row->text(QStringLiteral("ImageDatabaseID")), QStringLiteral("0001"));
        QCOMPARE(row->value(QStringLiteral("FileSize")).toLongLong(), 3);
        QCOMPARE(row->text(QStringLiteral("FileType")), QStringLiteral("jpg"));
        QCOMPARE(row->text(QStringLiteral("SourceFile")), m_env->root() + QStringLiteral("/source.bin"));
        QVERIFY(m_env->dialogs().asked().isEmpty());
    }

    // Three imports under the same name take the free name, then numbers 1 and 2.
    void importingTwiceGivesUniqueNames()
    {
        QCOMPARE(import("one"), QStringLiteral("beach.jpg"));
        QCOMPARE(import("two"), QStringLiteral("beach (1).jpg"));
        // Stored names compare without regard to case, as every text of the store does.
        QCOMPARE(import("three", QStringLiteral("BEACH.jpg")), QStringLiteral("BEACH (2).jpg"));
        QCOMPARE(extracted(QStringLiteral("beach.jpg")), QByteArray("one"));
        QCOMPARE(extracted(QStringLiteral("beach (1).jpg")), QByteArray("two"));
        // The listing is in case-insensitive order. A space (0x20) sorts before a dot (0x2E), so
        // "beach (1).jpg" and "BEACH (2).jpg" come before "beach.jpg".
        QCOMPARE(StoredImageNames(StoreHomeFolder), (QStringList{"beach (1).jpg", "BEACH (2).jpg", "beach.jpg"}));
    }

    void databaseAtTheLimitStillReceives()
    {
        // Larger than a page of the image database, so that every import makes the file grow.
        const qint64 imageSize = 100000;
        // Each import here writes the same 100000 bytes, because randomBytes is seeded the same
        // way every time.
        QVERIFY(!import(randomBytes(imageSize)).isEmpty());
        const qint64 length = QFileInfo(m_env->dataFolder() + QStringLiteral("snvi0001.dat")).size();
        // Setting the limit to the current length means the file is exactly at the limit, which
        // ImageDatabaseFull treats as not full.
        SetImageDatabaseLimit(length); // exactly at the limit: still receives
        QCOMPARE(import(randomBytes(imageSize), QStringLiteral("second.jpg")), QStringLiteral("second.jpg"));
        QCOMPARE(receivingDatabase(), QStringLiteral("0001"));
        // The second import grew the file past the limit, so the next import must roll over to a
        // new database.
        QVERIFY(QFileInfo(m_env->dataFolder() + QStringLiteral("snvi0001.dat")).size() > length);
        import(randomBytes(imageSize), QStringLiteral("third.jpg")); // now beyond it
        QCOMPARE(receivingDatabase(), QStringLiteral("0002"));
        QVERIFY(QFile::exists(m_env->dataFolder() + QStringLiteral("snvi0002.dat")));
        auto row = catalogue()->openQuery(
            QStringLiteral("SELECT ImageDatabaseID FROM ImageProperties WHERE ImageName = 'third.jpg'"));
        QCOMPARE(row->text(0), QStringLiteral("0002"));
        // Images of both databases come back, whichever database the cache holds.
        QCOMPARE(extracted(QStringLiteral("third.jpg")).size(), imageSize);
        QCOMPARE(extracted(QStringLiteral("beach.jpg")).size(), imageSize);
        QCOMPARE(extracted(QStringLiteral("third.jpg")).size(), imageSize);
    }

    // A limit lowered for one run (a test's) is not the next run's.
    void aLoweredLimitLastsOneRun()
    {
        // cleanup() followed by init() stands in for a new run. With a limit of 1, the second
        // 100000-byte import would otherwise go to database 0002.
        SetImageDatabaseLimit(1);
        cleanup();
        init();
        QVERIFY(!import(randomBytes(100000), QStringLiteral("first.jpg")).isEmpty());
        QVERIFY(!import(randomBytes(100000), QStringLiteral("second.jpg")).isEmpty());
        QCOMPARE(receivingDatabase(), QStringLiteral("0001"));
    }

    void bytesComeBackExactly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Holds each of the 256 byte values once, including 0 and values above 127, which a text
        // conversion would alter.
        QByteArray every(256, 0);
        for (int i = 0; i < 256; ++i)
            every[i] = char(i);
        QTest::newRow("every byte value") << every;
        QTest::newRow("empty file") << QByteArray();
        // 1024 × 1024 bytes, the size this row names as one chunk. The next row adds 123 bytes to
        // five of them, so its last piece is partial.
        QTest::newRow("one chunk exactly") << randomBytes(1024 * 1024);
        QTest::newRow("several megabytes") << randomBytes(5 * 1024 * 1024 + 123);
    }

    void bytesComeBackExactly()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(import(bytes), QStringLiteral("beach.jpg"));
        const QByteArray back = extracted(QStringLiteral("beach.jpg"));
        // Comparing sizes first shows the two lengths when they differ. QVERIFY on the whole array
        // then avoids printing megabytes of bytes.
        QCOMPARE(back.size(), bytes.size());
        QVERIFY(back == bytes);
    }

    void quotesAndUnicodeInNames()
    {
        // The name has a single quote, double quotes and non-ASCII characters, which must survive
        // both the catalogue lookup and the round trip.
        const QString name = QStringLiteral("Ö'ne \"quoted\" ☀ name.jpg");
        QCOMPARE(import("sun", name), name);
        QCOMPARE(extracted(name), QByteArray("sun"));
    }

    void storeMadeAfreshAfterRemovalReceivesTheImages()
    {
        QCOMPARE(import("old"), QStringLiteral("beach.jpg"));
        QCOMPARE(extracted(QStringLiteral("beach.jpg")), QByteArray("old"));
        // The store's files go (a store deleted or replaced) while the program runs.
        QVERIFY(QFile::remove(ctx().dataPath + StoreCatalogueFileName));
        QVERIFY(QFile::remove(ctx().dataPath + ImageDatabaseFileName(QStringLiteral("0001"))));
        QCOMPARE(import("new", QStringLiteral("new.jpg")), QStringLiteral("new.jpg"));
        QCOMPARE(extracted(QStringLiteral("new.jpg")), QByteArray("new"));
        // With the cache released, the second extraction can only succeed from what the import
        // wrote to disk.
        ReleaseImageStoreCache(); // as after a restart: only what is in the files counts
        QCOMPARE(extracted(QStringLiteral("new.jpg")), QByteArray("new"));
    }

    void lookupMisses()
    {
        import("abc");
        // Starts at -1 so the check shows the lookup itself set id to 0 on a miss, instead of
        // leaving it unchanged.
        qint64 id = -1;
        QString databaseId, thumbId;
        LocateStoredImage(currentDataSet().workspace(), QStringLiteral("other.jpg"), StoreHomeFolder, id, databaseId,
                          thumbId);
        QCOMPARE(id, 0);
        // A folder that does not exist does not fall back on its parent.
        LocateStoredImage(currentDataSet().workspace(), QStringLiteral("beach.jpg"),
                          StoreHomeFolder + QStringLiteral("\\Trips"), id, databaseId, thumbId);
        QCOMPARE(id, 0);
        // Image 999 does not exist in 0001, and database 0007 does not exist at all. Neither call
        // may create the output file.
        QVERIFY(!ExtractStoredImage(999, QStringLiteral("0001"), m_env->root() + QStringLiteral("/x.bin")));
        QVERIFY(!ExtractStoredImage(1, QStringLiteral("0007"), m_env->root() + QStringLiteral("/x.bin")));
        QVERIFY(!QFile::exists(m_env->root() + QStringLiteral("/x.bin")));
        // An output that cannot be written fails without a message.
        QVERIFY(
            !ExtractStoredImage(1, QStringLiteral("0001"), m_env->root() + QStringLiteral("/no/such/folder/x.bin")));
        QVERIFY(m_env->dialogs().asked().isEmpty());
    }

    void failedExtractionKeepsTheExistingFile()
    {
        // Builds a bare database without the store: row 1 holds NULL and row 2 holds a zero-filled
        // blob of 5 bytes.
        Database db(m_env->root() + QStringLiteral("/blobs.db"), OpenOptions{false, false, true});
        db.execute(QStringLiteral("CREATE TABLE Image (ImageID INTEGER, Image BLOB)"));
        db.execute(QStringLiteral("INSERT INTO Image VALUES (1, NULL), (2, ?1)"), {QVariant::fromValue(ZeroBlob{5})});
        auto images = db.openTable(QStringLiteral("Image"));
        const QString out = writeFile(QStringLiteral("out.bin"), "old bytes");
        images->moveFirst(); // no value to copy: fails after the output was opened
        // The NULL blob makes ExtractBlobToFile throw EngineError. out.bin must still hold its
        // earlier contents afterwards.
        QVERIFY_THROWS_EXCEPTION(EngineError, ExtractBlobToFile(out, *images, QStringLiteral("Image")));
        QFile kept(out);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old bytes"));
        images->moveNext();
        // Row 2's five zero bytes replace the old contents. The directory listing then shows that
        // no other file starting with out.bin remains.
        ExtractBlobToFile(out, *images, QStringLiteral("Image"));
        QCOMPARE(QFileInfo(out).size(), 5);
        QCOMPARE(QDir(m_env->root()).entryList({QStringLiteral("out.bin*")}, QDir::Files),
                 QStringList{QStringLiteral("out.bin")});
    }

    void viewingCopyIsRemovedAfterwards()
    {
        import("picture bytes", QStringLiteral("view.png"));
        ExtractStatus status = ExtractStatus::NotFound;
        QString path;
        {
            const TemporaryImageFile file = extractForViewing(StoreHomeFolder, QStringLiteral("view.png"), &status);
            QCOMPARE(status, ExtractStatus::Extracted);
            path = file.path();
            // The viewing copy keeps the stored name's extension.
            QVERIFY(path.endsWith(QLatin1String(".png")));
            QFile read(path);
            QVERIFY(read.open(QIODevice::ReadOnly));
            QCOMPARE(read.readAll(), QByteArray("picture bytes"));
        }
        QVERIFY(!QFile::exists(path));
        // A missing name gives an invalid file and sets status to NotFound, even though status
        // already held Extracted from the first call.
        QVERIFY(!extractForViewing(StoreHomeFolder, QStringLiteral("missing.png"), &status).isValid());
        QCOMPARE(status, ExtractStatus::NotFound);
    }

    void unreadableSourceAddsNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("missing file") << QStringLiteral("/no/such/file.jpg");
        QTest::newRow("a folder") << QDir::tempPath();
        // "@fifo" is a marker that the test replaces with a pipe.jpg link to a FIFO it makes in
        // the environment.
        QTest::newRow("a link named .jpg to a FIFO") << QStringLiteral("@fifo");
    }

    void unreadableSourceAddsNothing()
    {
        QFETCH(QString, source);
        // The writer stays null except in the FIFO row.
        std::unique_ptr<test::FifoWriterOfLastResort> writer;
        if (source == QLatin1String("@fifo")) {
            source = m_env->root() + QStringLiteral("/pipe.jpg");
            QVERIFY(test::makeFifo(m_env->root() + QStringLiteral("/pipe"), source));
            writer = std::make_unique<test::FifoWriterOfLastResort>(m_env->root() + QStringLiteral("/pipe"));
        }
        import("first");
        QString name = QStringLiteral("x.jpg");
        QVERIFY_THROWS_EXCEPTION(EngineError, ImportImageToStore(source, name));
        if (writer)
            QVERIFY(!writer->wasNeeded());
        // A failed import leaves the caller's name as given, and the catalogue still holds only
        // the one earlier image.
        QCOMPARE(name, QStringLiteral("x.jpg"));
        QCOMPARE(storedImageCount(), 1);
    }

    void imageDatabaseThatCannotBeWrittenAddsNothing()
    {
        import("first");
        // Releasing the cache makes the next import open the image database from disk, where a
        // folder now stands.
        ReleaseImageStoreCache();
        // Something that is not a database stands where the image database should be.
        const QString databaseFile = m_env->dataFolder() + QStringLiteral("snvi0001.dat");
        QVERIFY(QFile::remove(databaseFile));
        QVERIFY(QDir().mkpath(databaseFile));
        QString name = QStringLiteral("second.jpg");
        QVERIFY_THROWS_EXCEPTION(EngineError, ImportImageToStore(writeFile(QStringLiteral("s.bin"), "abc"), name));
        QCOMPARE(storedImageCount(), 1);
        // The stored next ImageID is still 2, as after the single successful import, so the failed
        // import used up no number.
        QCOMPARE(catalogue()->scalar(QStringLiteral("SELECT ImageID FROM ImageID")).toLongLong(), 2);
    }

    // A damaged image database is a problem the user can put right: the failure says how.
    void damagedImageDatabaseSaysHowToRepairIt_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("header damaged") << "header";
        QTest::newRow("truncated") << "truncate";
    }

    void damagedImageDatabaseSaysHowToRepairIt()
    {
        QFETCH(QString, damage);
        // Four imports of 200 KiB each give the file enough pages for truncation to a third to cut
        // into stored images. The repeated name is stored as photo.jpg and then numbered names.
        for (int i = 0; i < 4; ++i)
            import(randomBytes(200 * 1024), QStringLiteral("photo.jpg"));
        ReleaseImageStoreCache();
        const QString databaseFile = m_env->dataFolder() + QStringLiteral("snvi0001.dat");
        QFile file(databaseFile);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (damage == QLatin1String("header"))
            file.write(QByteArray(100, char(0x5a)));
        else
            QVERIFY(file.resize(file.size() / 3));
        file.close();
        QString name = QStringLiteral("next.jpg");
        try {
            ImportImageToStore(writeFile(QStringLiteral("s.bin"), randomBytes(300 * 1024)), name);
            QFAIL("the import went into a damaged file");
        } catch (const EngineError &e) {
            // The failure carries a setup-problem text that names the damaged file's path and the
            // menu command that repairs it.
            QCOMPARE(e.setupProblem(),
                     QStringLiteral("The image store file '%1' is damaged. Choose \"Compact and Repair Data File\" "
                                    "on the Tools menu: it keeps the images that can still be read, and new "
                                    "images can be imported again.")
                         .arg(databaseFile));
        }
        QCOMPARE(name, QStringLiteral("next.jpg"));
        // The four stored images are still counted, and the rejected import added no row.
        QCOMPARE(storedImageCount(), 4);
    }

    void readOnlyStoreFolderAddsNothing()
    {
        import("first");
        ReleaseImageStoreCache();
        QVERIFY(QFile::setPermissions(m_env->dataFolder(), QFile::ReadOwner | QFile::ExeOwner));
        // A user who can still write to the folder after the permission change makes the test
        // meaningless, so it skips.
        if (::access(QFile::encodeName(m_env->dataFolder()).constData(), W_OK) == 0)
            QSKIP(
                "This user writes into read-only folders (root); the next test covers a store that cannot be written.");
        QString name = QStringLiteral("second.jpg");
        // Either a failure with an empty folder or an EngineError is accepted; only the count
        // afterwards decides the result.
        try {
            const QString folder = ImportImageToStore(writeFile(QStringLiteral("s.bin"), "abc"), name);
            QVERIFY(folder.isEmpty());
        } catch (const EngineError &) {}
        // Write permission comes back before the count, so the check reads the store as it
        // normally would.
        QVERIFY(QFile::setPermissions(m_env->dataFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(storedImageCount(), 1);
    }

    void fullDiskAddsNothing()
    {
        import("first");
        // The 3 MiB source is written before the limit is lowered, because the limit would stop it
        // too.
        const QString source = writeFile(QStringLiteral("big.bin"), randomBytes(3 * 1024 * 1024));
        // Files of this process may not grow beyond 1 MiB: writing the image database fails as on
        // a full disk.
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Ignoring SIGXFSZ makes a write past the limit fail with an error. Otherwise the signal's
        // default action would end the test process.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 1024 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString name = QStringLiteral("big.jpg");
        bool failed = false;
        try {
            ImportImageToStore(source, name);
        } catch (const EngineError &) {
            failed = true;
        }
        // The limit and handler are restored before any QVERIFY or QCOMPARE. Those return early on
        // failure and would otherwise leave the process restricted.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(failed);
        QCOMPARE(name, QStringLiteral("big.jpg"));
        QCOMPARE(storedImageCount(), 1);
        // The store works again once there is room, and the failed attempt left no trace.
        QCOMPARE(import(randomBytes(1000), QStringLiteral("after.jpg")), QStringLiteral("after.jpg"));
        QCOMPARE(extracted(QStringLiteral("after.jpg")).size(), 1000);
        QCOMPARE(extracted(QStringLiteral("beach.jpg")), QByteArray("first"));
    }

    // Imports commit the catalogue and thumbnails through a log, but a closed data set's store
    // files have their rollback journal again and nothing beside them.
    void storeFilesAtRestHaveNoLog()
    {
        // The thumbnail maker keeps the first 10 bytes of each image, which the final query
        // checks.
        ctx().makeThumbnail = [](QIODevice &image) { return image.read(10); };
        QCOMPARE(import("first image"), QStringLiteral("beach.jpg"));
        QCOMPARE(import("second image"), QStringLiteral("beach (1).jpg"));
        ctx().makeThumbnail = nullptr;
        const QStringList files{StoreCatalogueFileName, QStringLiteral("snvt0001.dat")};
        for (const QString &file : files)
            QVERIFY2(QFile::exists(ctx().dataPath + file + QStringLiteral("-wal")), qPrintable(file));
        // Resetting the data set closes it, and after that the files must have write version 1 and
        // neither -wal nor -shm beside them.
        ctx().dataSet.reset();
        for (const QString &file : files) {
            QCOMPARE(writeVersion(ctx().dataPath + file), 1);
            QVERIFY2(!QFile::exists(ctx().dataPath + file + QStringLiteral("-wal")), qPrintable(file));
            QVERIFY2(!QFile::exists(ctx().dataPath + file + QStringLiteral("-shm")), qPrintable(file));
        }
        OpenDataSetFile();
        QCOMPARE(extracted(QStringLiteral("beach (1).jpg")), QByteArray("second image"));
        auto thumbs = OpenStoreFile(QStringLiteral("snvt0001.dat"));
        // Each thumbnail is 10 bytes, so "first image" becomes "first imag" and "second image"
        // becomes "second ima". They are joined with '|'.
        QCOMPARE(
            thumbs->scalar(QStringLiteral("SELECT group_concat(CAST(Thumb AS TEXT), '|') FROM Thumb ORDER BY ImageID"))
                .toString(),
            QStringLiteral("first imag|second ima"));
    }

    void aProgramMayEndWithItsDataSetOpen()
    {
        QProcess child;
        // The helper program gets the program folder and its own root. The output "stored
        // photo.jpg" shows it imported an image before exiting.
        child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/snv_leave_with_data_set"),
                    {ctx().programFolder, m_env->root() + QStringLiteral("/child")});
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.readAllStandardOutput(), QByteArray("stored photo.jpg\n"));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QString catalogueFile = m_env->root() + QStringLiteral("/child/data/") + StoreCatalogueFileName;
        // After the child has exited, its catalogue must have write version 1 and no -wal file.
        QCOMPARE(writeVersion(catalogueFile), 1);
        QVERIFY(!QFile::exists(catalogueFile + QStringLiteral("-wal")));
    }
};

QTEST_GUILESS_MAIN(TestImageStore)
#include "tst_imagestore.moc"
