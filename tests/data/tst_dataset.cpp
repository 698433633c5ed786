// Data sets: creation from the template, opening with the shared recordsets, identifiers,
// parameters and the shared album operations.
#include "faultydisk.h"
#include "catalogueseed.h"
#include "testenvironment.h"

#include "app/appcontext.h"
#include "app/settings.h"
#include "data/credentials.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/engineerror.h"
#include "data/identifiers.h"
#include "data/reportfailures.h"
#include "data/schemabuilder.h"
#include "shell/datasetopening.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace snv;
using namespace snv::data;
using snv::shell::OpenDataSet;

// Each test gets a fresh environment with no data set open; tests that need one open it
// themselves.
class TestDataSet : public QObject {
    Q_OBJECT

private:
    test::FaultyDisk m_disk; // before any data set is opened, so that every one is on it
    std::unique_ptr<test::TestEnvironment> m_env;

    // Each call logs on a new workspace owned by the caller.
    static std::unique_ptr<Workspace> workspace() { return LogOnWorkspace(); }

    // The current data set's database; only valid while a data set is open.
    static Database &db() { return currentDataSet().db(); }

private Q_SLOTS:
    void init() { m_env = std::make_unique<test::TestEnvironment>(); }
    void cleanup()
    {
        m_disk.clear();
        m_env.reset();
    }

    void newDataSetHoldsTheWholeSchema()
    {
        QVERIFY(m_env->openNewDataSet());
        // Making and opening a new data set asks the user nothing.
        QVERIFY(m_env->dialogs().asked().isEmpty());
        // Table names are compared in full, so a table added to or dropped from the template fails
        // this check.
        QCOMPARE(db().tableNames(),
                 (QStringList{"Fingerprint", "Occasion", "OccasionID", "Parameter", "People", "PeopleID", "Photo",
                              "PhotoID", "PhotoPeople", "Selection", "SelectionID", "SelectionPeople", "SelectionPhoto",
                              "Tab"}));
        QStringList photoFields;
        for (const FieldDef &f : db().tableDef(QStringLiteral("Photo")).fields)
            photoFields << f.name;
        // Field order is compared exactly, so the fields must come out in the template's order.
        QCOMPARE(photoFields,
                 (QStringList{"PhotoID", "OccasionID", "OccasionDate", "OccasionTime", "AlbumRef", "AlbumPageRef",
                              "AlbumPhotoRef", "FilmRef", "FilmPhotoRef", "Address", "Town", "Country", "Note",
                              "FileName", "FolderName"}));
        // The FolderFile index must cover FolderName then FileName, in that order.
        bool folderFile = false;
        for (const IndexDef &ix : db().tableDef(QStringLiteral("Photo")).indexes)
            folderFile |= ix.name == QLatin1String("FolderFile") && ix.fields == QStringList{"FolderName", "FileName"};
        QVERIFY(folderFile);
        // Building from the template writes the template rows file into the data folder;
        // existingDataSetIsNeverTouched shows it is not written when the data set already exists.
        QVERIFY(QFile::exists(m_env->dataFolder() + TemplateRowsFileName));
        // The shared recordsets carry their indexes.
        QCOMPARE(currentDataSet().photo().index(), QString());
        QCOMPARE(currentDataSet().photoPeople().index(), QStringLiteral("PhotoID"));
        QCOMPARE(currentDataSet().occasion().index(), QStringLiteral("OccasionID"));
        QCOMPARE(currentDataSet().identifierTable(QStringLiteral("SelectionID"))->index(),
                 QStringLiteral("SelectionID"));
    }

    void readableByTheCommandLineTool()
    {
        QVERIFY(m_env->openNewDataSet());
        // Closes the data set so the command-line tool reads the file alone; sqlite3 must be on
        // the path.
        ctx().dataSet.reset();
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
                     {m_env->dataFolder() + DataSetFileName, QStringLiteral(".indexes Photo")});
        QVERIFY(sqlite.waitForFinished());
        QVERIFY2(sqlite.exitCode() == 0, sqlite.readAllStandardError().constData());
        // The index appears as Photo.FolderFile to the tool, so the schema is plain SQLite.
        QVERIFY(sqlite.readAllStandardOutput().contains("Photo.FolderFile"));
    }

    void existingDataSetIsNeverTouched()
    {
        const QString path = m_env->dataFolder() + DataSetFileName;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A file already in the data set's place must keep its bytes after a build from the
        // template.
        f.write("precious");
        f.close();
        auto ws = workspace();
        CreateDatabaseFromTemplate(*ws, DataSetFileName, m_env->dataFolder());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("precious"));
        QVERIFY(!QFile::exists(m_env->dataFolder() + TemplateRowsFileName));
    }

    void missingTemplateIsReported()
    {
        QTemporaryDir emptyProgram;
        auto ws = workspace();
        // The program folder is an empty temporary folder, so no template can be found.
        ctx().programFolder = emptyProgram.path() + QLatin1Char('/');
        // The builder only raises the failure; the command that asked for the file tells the user.
        QVERIFY_THROWS_EXCEPTION(EngineError, CreateDatabaseFromTemplate(*ws, DataSetFileName, m_env->dataFolder()));
        // The raising call itself shows no dialog.
        QVERIFY(m_env->dialogs().asked().isEmpty());
        // An Ok answer is queued for the dialog that ReportFailures shows; it returns false when
        // the action failed.
        m_env->dialogs().answer(Answer::Ok);
        QVERIFY(!ReportFailures(QStringLiteral("Snapvale Data Set"),
                                [&] { CreateDatabaseFromTemplate(*ws, DataSetFileName, m_env->dataFolder()); }));
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Data File"));
        // Lines of a message are separated by a carriage return, as in the load errors below.
        QVERIFY(m_env->dialogs().lastMessage().startsWith(
            QStringLiteral("Template setup configuration file is missing.\r")));
        // The failed build leaves no data set file.
        QVERIFY(!QFile::exists(m_env->dataFolder() + DataSetFileName));
    }

    void failedBuildRemovesTheHalfBuiltFile()
    {
        // A data path whose template rows cannot be read: the build fails after the copy.
        auto ws = workspace();
        QTemporaryDir other;
        // The data path points at a folder that does not exist, so the template rows cannot be
        // read there.
        ctx().dataPath = other.path() + QStringLiteral("/not-there/");
        m_env->dialogs().answer(Answer::Ok);
        QVERIFY(!ReportFailures(QStringLiteral("Snapvale Data Set"), [&] {
            CreateDatabaseFromTemplate(*ws, QStringLiteral("snvi0001.dat"), m_env->dataFolder());
        }));
        // The file the build had started is removed.
        QVERIFY(!QFile::exists(m_env->dataFolder() + QStringLiteral("snvi0001.dat")));
        // This failure goes to error reporting, unlike the missing template, which is told under
        // Data File.
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Snapvale Error Reporting"));
        // The copy into the missing data path failed: reported under the file it was making.
        QVERIFY(m_env->dialogs().lastMessage().contains(QStringLiteral("Data File, snvi0001.dat")));
    }

    // The data set and catalogue keep their own names as keys; numbered image and thumbnail
    // databases share a key without digits, e.g. snvi0007.dat gives snvi.dat, also with a folder
    // in front; a QRN file gives its extension.
    void templateKeys_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");
        QTest::newRow("data set") << "Snapvale.cfg"
                                  << "Snapvale.cfg";
        QTest::newRow("image db") << "snvi0007.dat"
                                  << "snvi.dat";
        QTest::newRow("thumb db") << "/x/y/snvt0001.dat"
                                  << "snvt.dat";
        QTest::newRow("notes") << "Family.QRN"
                               << "QRN";
        QTest::newRow("catalogue") << "Explore.cfg"
                                   << "Explore.cfg";
    }

    void templateKeys()
    {
        QFETCH(QString, file);
        QFETCH(QString, key);
        QCOMPARE(TemplateKeyFor(file), key);
    }

    void typeCodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        // dbCurrency and the empty name both give 0.
        const QList<std::pair<const char *, int>> codes{{"dbBoolean", 1}, {"dbByte", 2},     {"dbInteger", 3},
                                                        {"dbLong", 4},    {"dbSingle", 6},   {"dbDouble", 7},
                                                        {"dbDate", 8},    {"dbText", 10},    {"dbLongBinary", 11},
                                                        {"dbMemo", 12},   {"dbCurrency", 0}, {"", 0}};
        // Each row is titled by the type name, so the empty name gives a row titled by an empty
        // string.
        for (const auto &[name, code] : codes)
            QTest::newRow(name) << QString::fromLatin1(name) << code;
    }

    void typeCodes()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        QCOMPARE(TemplateTypeCode(name), code);
    }

    void imageDatabasesGetTheirTables()
    {
        QVERIFY(m_env->openNewDataSet());
        // No folder is given; the database is then found in the data folder, so that is where it
        // was made.
        CreateDatabaseFromTemplate(currentDataSet().workspace(), QStringLiteral("snvi0003.dat"));
        auto image = currentDataSet().workspace().openDatabase(m_env->dataFolder() + QStringLiteral("snvi0003.dat"), {},
                                                               engineCredentials().connectText());
        QCOMPARE(image->tableNames(), QStringList{QStringLiteral("Image")});
        // The second field of Image holds the image bytes as a long binary.
        QCOMPARE(image->tableDef(QStringLiteral("Image")).fields.at(1).type, FieldType::LongBinary);
    }

    void identifiers()
    {
        QVERIFY(m_env->openNewDataSet());
        // The identifier table holds the next counter value: issuing 000001 leaves 000002 behind.
        QCOMPARE(NextID(QStringLiteral("PhotoID")), QStringLiteral("000001"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(PhotoID) FROM PhotoID")).toString(),
                 QStringLiteral("000002"));
        db().execute(QStringLiteral("DELETE FROM PeopleID"));
        // A counter of 000010 beside a handed-back 000004: the smaller one is issued first and
        // removed.
        db().execute(QStringLiteral("INSERT INTO PeopleID VALUES ('000010'), ('000004')"));
        QCOMPARE(NextID(QStringLiteral("PeopleID")), QStringLiteral("000004"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(PeopleID) FROM PeopleID")).toString(),
                 QStringLiteral("000010"));
        // With only the counter left, 000010 is issued and the counter moves to 000011.
        QCOMPARE(NextID(QStringLiteral("PeopleID")), QStringLiteral("000010"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(PeopleID) FROM PeopleID")).toString(),
                 QStringLiteral("000011"));
        // There is no TabID table, so no identifier is issued and the result is empty.
        QCOMPARE(NextID(QStringLiteral("TabID")), QString());
        QCOMPARE(FormatID(7), QStringLiteral("000007"));
        QCOMPARE(FormatID(123456), QStringLiteral("123456"));
        // The next counter value would be 1000000, which does not fit six digits.
        db().execute(QStringLiteral("INSERT INTO SelectionID VALUES ('999999')"));
        // The counter cannot grow to seven digits: the kind is full and nothing changes.
        QVERIFY_THROWS_EXCEPTION(EngineError, NextID(QStringLiteral("SelectionID")));
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(SelectionID) FROM SelectionID")).toString(),
                 QStringLiteral("999999"));
    }

    void identifierTableThatCannotIssueIsRefused_data()
    {
        // Each row lists the values put into the SelectionID table: bad counters of the wrong
        // length, not a number or zero, and a handed-back value that is not a number beside a good
        // counter.
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("seven-digit counter") << QStringList{"1000000"};
        QTest::newRow("five-digit counter") << QStringList{"12345"};
        QTest::newRow("counter not a number") << QStringList{"abcdef"};
        QTest::newRow("zero counter") << QStringList{"000000"};
        QTest::newRow("handed back not a number") << QStringList{"00000x", "000010"};
    }

    // Whatever the table holds, only six-digit identifiers from 000001 up are issued, and the
    // counter never wraps: a table that cannot give one is refused and left as it was.
    void identifierTableThatCannotIssueIsRefused()
    {
        QFETCH(QStringList, rows);
        QVERIFY(m_env->openNewDataSet());
        for (const QString &row : rows)
            db().execute(QStringLiteral("INSERT INTO SelectionID VALUES (?1)"), {row});
        // Rows are read in sorted order, so the before and after texts can be compared whatever
        // order the table returns them in.
        auto held = [] {
            return db()
                .scalar(QStringLiteral(
                    "SELECT group_concat(SelectionID) FROM (SELECT SelectionID FROM SelectionID ORDER BY 1)"))
                .toString();
        };
        const QString before = held();
        try {
            const QString issued = NextID(QStringLiteral("SelectionID"));
            // Any issued value fails the test and shows what was issued.
            QFAIL(qPrintable(QStringLiteral("issued ") + issued));
        } catch (const EngineError &e) {
            // The error must name the identifier table that could not issue.
            QVERIFY2(e.description().contains(QStringLiteral("SelectionID")), qPrintable(e.description()));
        }
        QCOMPARE(held(), before);
    }

    void identifiersAfterARolledBackIssue_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("card identifier") << QStringLiteral("PhotoID") << QStringLiteral("000001")
                                         << QStringLiteral("000002");
        QTest::newRow("image identifier") << QStringLiteral("ImageID") << QStringLiteral("1") << QStringLiteral("2");
    }

    // A rollback empties the identifier table while its recordset sits on the counter row; the
    // next issue must start afresh, not fail on the vanished row.
    void identifiersAfterARolledBackIssue()
    {
        QFETCH(QString, kind);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY(m_env->openNewDataSet());
        // For ImageID a table with one Long field and an index on it is made, and the open
        // recordset is passed to NextImageID; image identifiers are plain numbers from 1.
        std::unique_ptr<Recordset> images;
        if (kind == QLatin1String("ImageID")) {
            db().createTable({kind, {{kind, FieldType::Long}}, {{kind, {kind}}}});
            images = db().openTable(kind);
        }
        auto next = [&] { return images ? QString::number(NextImageID(*images)) : NextID(kind); };
        {
            Transaction tx(db());
            QCOMPARE(next(), first);
            QCOMPARE(next(), second);
        }
        // The rollback leaves the identifier table empty.
        QCOMPARE(db().openTable(kind)->recordCount(), 0);
        // Issuing starts again from first and does not fail on the vanished counter row.
        QCOMPARE(next(), first);
        QCOMPARE(next(), second);
    }

    void parameters()
    {
        QVERIFY(m_env->openNewDataSet());
        // Reading parameter 9 from a new data set gives empty text.
        QCOMPARE(ParameterValue(db(), 9), QString());
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Parameter")).toInt(), 10);
        // After that read the table holds ten rows, each holding "-", which reads back as empty
        // text.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Parameter WHERE Parameter = '-'")).toInt(), 10);
        // Quotes of both kinds are stored and read back as given.
        ParameterValue(db(), 239, QStringLiteral("key with 'quotes' and \"doubles\""));
        QCOMPARE(ParameterValue(db(), 239), QStringLiteral("key with 'quotes' and \"doubles\""));
        // Writing empty text stores "-" in the row whose Dummy is 239.
        ParameterValue(db(), 239, QString());
        QCOMPARE(db().scalar(QStringLiteral("SELECT Parameter FROM Parameter WHERE Dummy = 239")).toString(),
                 QStringLiteral("-"));
        QCOMPARE(ParameterValue(db(), 239), QString());
        // ParameterNotPassed as the value reads the parameter, giving the same empty text as the
        // two-argument form.
        QCOMPARE(ParameterValue(db(), 9, ParameterNotPassed), QString());
    }

    void parameterFailuresAreNotHidden()
    {
        QVERIFY(m_env->openNewDataSet());
        ParameterValue(db(), parameter::ContentPassword, QStringLiteral("kept"));
        // With the disk full, writing the parameter fails with DiskFull instead of being dropped.
        m_disk.setFull(true);
        int number = 0;
        try {
            ParameterValue(db(), parameter::ContentPassword, QStringLiteral("lost"));
        } catch (const EngineError &e) {
            number = e.number();
        }
        QCOMPARE(number, jet::DiskFull);
        // Reading needs no room: a row that could not be added reads as empty text.
        QCOMPARE(ParameterValue(db(), 500), QString());
        m_disk.setFull(false);
        // The failed write left the earlier value in place.
        QCOMPARE(ParameterValue(db(), parameter::ContentPassword), QStringLiteral("kept"));
        // A parameter that cannot be read is not taken for an empty one.
        db().execute(QStringLiteral("DROP TABLE Parameter"));
        QVERIFY_THROWS_EXCEPTION(EngineError, ParameterValue(db(), parameter::ContentPassword));
    }

    void setupProblemsAreToldPlainly_data()
    {
        // %data, %program and %settings stand for the data folder, the program folder (no
        // trailing separator) and the user's settings file.
        QTest::addColumn<QString>("problem");
        // %folder is the data folder without its trailing separator, as QFileInfo::absolutePath
        // gives for a path ending in a separator.
        QTest::addColumn<QString>("text");
        QTest::newRow("read-only data set") << "read-only"
                                            << "Snapvale cannot write to '%dataSnapvale.cfg': the file is read-only.";
        QTest::newRow("read-only data folder") << "read-only folder"
                                               << "Snapvale cannot write to '%folder': the folder is read-only.";
        QTest::newRow("Defaults.ini missing") << "no defaults"
                                              << "The program file Defaults.ini is missing from '%program'.";
        // A SQLite file of another program and a file that is no database at all are told with the
        // same text.
        QTest::newRow("another program's database") << "foreign database"
                                                    << "'%dataSnapvale.cfg' is not a Snapvale data set.";
        QTest::newRow("not a database") << "not a database"
                                        << "'%dataSnapvale.cfg' is not a Snapvale data set.";
        QTest::newRow("settings file is a folder") << "settings folder"
                                                   << "The settings file '%settings' is a folder, not a file. Move or "
                                                      "rename that folder, then start Snapvale again.";
        QTest::newRow("settings file is damaged") << "settings damaged"
                                                  << "The settings file '%settings' is damaged.";
        QTest::newRow("full disk") << "full disk"
                                   << "Snapvale cannot write to '%dataSnapvale.cfg': the disk is full.";
    }

    void setupProblemsAreToldPlainly()
    {
        QFETCH(QString, problem);
        QFETCH(QString, text);
        const QString dataSet = m_env->dataFolder() + DataSetFileName;
        // The user settings file the settings cases damage or replace.
        const QString settings = m_env->root() + QStringLiteral("/user/Snapvale.conf");
        // Used only by the "no defaults" case as a program folder without Defaults.ini.
        QTemporaryDir program;
        QVERIFY(m_env->openNewDataSet());
        // Closed so that each case is met when OpenDataSet opens the data set again.
        ctx().dataSet.reset();
        if (problem == QLatin1String("read-only")) {
            m_disk.makeReadOnly(dataSet);
        } else if (problem == QLatin1String("read-only folder")) {
            m_disk.makeFolderReadOnly(m_env->dataFolder());
        } else if (problem == QLatin1String("no defaults")) {
            // Copies every program file except Defaults.ini into the temporary program folder.
            for (const QString &file : QDir(ctx().programFolder).entryList(QDir::Files))
                if (file != QLatin1String("Defaults.ini"))
                    QVERIFY(QFile::copy(ctx().programFolder + file, program.path() + QLatin1Char('/') + file));
            ctx().programFolder = program.path() + QLatin1Char('/');
        } else if (problem == QLatin1String("foreign database")) {
            QVERIFY(QFile::remove(dataSet));
            // A valid database holding another table in the data set's place.
            Database(dataSet, {false, false, true}).execute(QStringLiteral("CREATE TABLE Recipes (Name TEXT)"));
        } else if (problem == QLatin1String("not a database")) {
            QFile f(dataSet);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 8192 bytes of 'x', so the file is not a database at all.
            f.write(QByteArray(8192, 'x'));
        } else if (problem == QLatin1String("settings folder")) {
            QVERIFY(QDir().mkpath(settings));
        } else if (problem == QLatin1String("settings damaged")) {
            QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
            QFile f(settings);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // An unclosed section header makes the settings file unreadable.
            f.write("[Engine\nWorkspace User=someone\n");
        }
        m_env->dialogs().answer(Answer::Ok);
        if (problem == QLatin1String("full disk")) {
            // With a full disk the data set still opens; the failure comes from the write that
            // issues an identifier.
            QVERIFY(OpenDataSet(false));
            m_disk.setFull(true);
            QVERIFY(!ReportFailures(QStringLiteral("Snapvale, Test."), [] { NextID(QStringLiteral("PhotoID")); }));
        } else {
            QVERIFY(!OpenDataSet(true));
        }
        // Exactly one message is shown for each problem.
        QCOMPARE(m_env->dialogs().asked().size(), 1);
        const MessageRequest shown = m_env->dialogs().asked().first().message;
        QCOMPARE(shown.title, QStringLiteral("Snapvale"));
        QCOMPARE(shown.icon, Icon::Critical);
        QCOMPARE(shown.text,
                 QString(text)
                     .replace(QStringLiteral("%folder"), QFileInfo(m_env->dataFolder()).absolutePath())
                     .replace(QStringLiteral("%data"), m_env->dataFolder())
                     .replace(QStringLiteral("%program"), program.path())
                     .replace(QStringLiteral("%settings"), settings));
        // -1 here, while the load errors in missingDataSet give 1.
        QCOMPARE(m_env->endedWith(), -1);
    }

    void everyCommitIsOnDisk()
    {
        // synchronous = FULL: a commit is synced to disk before it counts as done, so a power
        // cut cannot take back a save that was reported done.
        QVERIFY(m_env->openNewDataSet());
        QCOMPARE(db().scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);
    }

    void theLogStaysSmallWhileTheDataSetIsOpen()
    {
        QVERIFY(m_env->openNewDataSet());
        // Speed only: how long the log grows does not depend on syncing.
        db().execute(QStringLiteral("PRAGMA synchronous = OFF"));
        // 300 cards saved five times over: 1500 single saves.
        constexpr int Cards = 300;
        for (int i = 1; i <= Cards; ++i)
            test::addCard(i, {{"FileName", QStringLiteral("a.jpg")}});
        // Each card saved on its own while the shared recordsets are walked: their cursors stay
        // open between the saves, as the windows leave them.
        Recordset &photo = currentDataSet().photo();
        Recordset &people = currentDataSet().photoPeople();
        for (int pass = 1; pass <= 5; ++pass) {
            int visited = 0;
            for (photo.moveFirst(); !photo.eof(); photo.moveNext()) {
                // A second cursor is moved to each card's people, as a window showing the card
                // would leave it.
                people.seek(SeekOp::Equal, {photo.text(QStringLiteral("PhotoID"))});
                photo.edit();
                photo.setValue(QStringLiteral("Note"), QStringLiteral("pass %1").arg(pass));
                photo.update();
                ++visited;
            }
            QCOMPARE(visited, Cards);
        }
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE Note = 'pass 5'")).toInt(), Cards);
        // The -wal file beside the data set is SQLite's write-ahead log.
        const qint64 log = QFileInfo(m_env->dataFolder() + DataSetFileName + QStringLiteral("-wal")).size();
        // The log must stay under 4 MiB after all 1500 saves.
        QVERIFY2(log < 4 * 1024 * 1024, qPrintable(QStringLiteral("log of %1 bytes").arg(log)));
    }

    void missingDataSet()
    {
        // The data layer only raises the failure: no message, and the program goes on.
        try {
            // No data set was made in this test, so the file is missing.
            OpenDataSetFile();
            QFAIL("a missing data set opened");
        } catch (const EngineError &e) {
            QCOMPARE(e.number(), jet::FileNotFound);
        }
        QVERIFY(m_env->dialogs().asked().isEmpty());
        QCOMPARE(m_env->endedWith(), -1);

        // With true, a missing data set shows no message and does not end the program.
        QVERIFY(!OpenDataSet(true));
        QVERIFY(m_env->dialogs().asked().isEmpty());
        QCOMPARE(m_env->endedWith(), -1);

        m_env->dialogs().answer(Answer::Ok);
        QVERIFY(!OpenDataSet(false));
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Loading Error"));
        // With false, the missing file is told under Loading Error with number 3024, and the
        // program ends with 1.
        QCOMPARE(m_env->dialogs().lastMessage(), QStringLiteral("Snapvale data file is not found.\rError No.: 3024"));
        QCOMPARE(m_env->endedWith(), 1);
    }

    void dataSetOpenInAnotherProcess()
    {
        QVERIFY(m_env->openNewDataSet());
        ctx().dataSet.reset();
        QProcess holder;
        // The probe opens the data set and holds it; it prints 0 once it has opened and ends when
        // its input is closed.
        holder.start(QCoreApplication::applicationDirPath() + QStringLiteral("/snv_open_probe"),
                     {ctx().programFolder, m_env->dataFolder() + DataSetFileName, QStringLiteral("hold")});
        QVERIFY(holder.waitForReadyRead());
        QCOMPARE(holder.readLine().trimmed(), QByteArray("0"));
        m_env->dialogs().answer(Answer::Ok);
        // The held data set is refused with number 3356, and the program ends with 1.
        QVERIFY(!OpenDataSet(true));
        QCOMPARE(m_env->dialogs().lastMessage(),
                 QStringLiteral("Snapvale data file already open.\rPossible cause: You may already have a copy of "
                                "Snapvale running.\rError No.: 3356"));
        QCOMPARE(m_env->endedWith(), 1);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished());
        // The holder is gone: the data set opens again.
        QVERIFY(OpenDataSet(true));
    }

    void wrongDatabasePasswordIsReported()
    {
        QVERIFY(m_env->openNewDataSet());
        ctx().dataSet.reset();
        // A wrong database password saved in the Engine section of the settings.
        SaveSetting(ctx().appTitle, QStringLiteral("Engine"), QStringLiteral("Database Password"),
                    QStringLiteral("wrong"));
        m_env->dialogs().answer(Answer::Ok);
        QVERIFY(!OpenDataSet(true));
        // A setup problem, told in plain words with the way out, not sent to support.
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Snapvale"));
        QCOMPARE(m_env->dialogs().lastMessage(),
                 QStringLiteral(
                     "'%1' is protected by another database password than the one Snapvale is set to use "
                     "(\"Database Password\" in section Engine of its settings). Set the password the file was made "
                     "with, or use another file.")
                     .arg(ctx().dataPath + DataSetFileName));
    }

    void reopeningReplacesTheDataSet()
    {
        QVERIFY(m_env->openNewDataSet());
        auto first = ctx().dataSet;
        // Opening again makes a new DataSet object in the context.
        QVERIFY(OpenDataSet(false));
        QVERIFY(ctx().dataSet != first);
        // After opening, installPath equals the program folder.
        QCOMPARE(ctx().installPath, ctx().programFolder);
    }

    void albumPhotos()
    {
        QVERIFY(m_env->openNewDataSet());
        const QString a = test::addCard({{"FileName", QStringLiteral("a.jpg")}});
        const QString b = test::addCard({{"FileName", QStringLiteral("b.jpg")}});
        const QString c = test::addCard({{"FileName", QStringLiteral("c.jpg")}});
        // Album One holds cards a and c, album Two holds card b.
        const QString one = test::addAlbum(QStringLiteral("One"), QStringLiteral("2"), QVariant(), {a, c});
        const QString two = test::addAlbum(QStringLiteral("Two"), QStringLiteral("1"), QVariant(), {b});
        for (const QString &album : {one, two})
            test::linkPerson(test::LinkOf::Album, album, QStringLiteral("000005"));
        DataSet &ds = currentDataSet();
        // The photo recordset now shows only One's two cards, a.jpg first.
        OpenAlbumPhotos(one, false);
        QVERIFY(ds.photoShowsAlbum());
        QCOMPARE(ds.photo().recordCount(), 2);
        QCOMPARE(FieldText(ds.photo(), QStringLiteral("FileName")), QStringLiteral("a.jpg"));
        // A field with no value reads as empty text.
        QCOMPARE(FieldText(ds.photo(), QStringLiteral("Town")), QString());
        // An album that does not exist gives an empty album recordset, at both its start and its
        // end.
        OpenAlbumPhotos(QStringLiteral("000009"), true);
        QVERIFY(ds.albumPhotos()->bof() && ds.albumPhotos()->eof());
        // Opening the photo table again shows all three cards.
        OpenPhotoTable();
        QVERIFY(!ds.photoShowsAlbum());
        QCOMPARE(ds.photo().recordCount(), 3);
    }
};

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
