// Start-up: the first use making the data set in the user's data folder, the next start straight
// into the main window, the data-set dialog with Locate, New and Cancel, the content password at
// start, and a second copy of the program on the same data set.
#include "catalogueseed.h"
#include "requirechild.h"
#include "testenvironment.h"

#include "app/appcontext.h"
#include "app/settings.h"
#include "startup/datasetdialog.h"
#include "startup/splashwindow.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/identifiers.h"
#include "app/passwordhash.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace snv;
using namespace snv::startup;

// Drives the program's start-up through SplashWindow in a new TestEnvironment for each test, and
// checks what the start-up leaves behind: the stored Data Path setting, app::ctx().dataPath, files
// on disk, and the dialogs asked through the environment's scripted dialogs. Each test first
// queues its answers with answerText and answer. For the modal data-set dialog it also queues a
// timer that finds the dialog among the top-level widgets and clicks a button, because nothing
// else can press a button while the dialog is open. runSplash then waits for mainWindowShown and
// returns the main window, or null when the start-up ended the program or nothing was shown in
// time. init resets the shared context and the Loaded settings before each test.
class TestStartup : public QObject {
    Q_OBJECT

private:
    // Made new in init and dropped in cleanup. It gives the temporary root folder, the scripted
    // dialogs, and endedWith(), which stays negative until the start-up ends the program.
    std::unique_ptr<test::TestEnvironment> m_env;
    // Text of the dialog's Label1, read by clickInDialog just before its click, so that a test can
    // check which message the dialog showed.
    QString m_infoSeen;

    static QString storedDataPath()
    {
        return app::GetSetting(app::ctx().appTitle, QStringLiteral("General\\Data Set"), QStringLiteral("Data Path"));
    }

    // A data path stored by an earlier run whose folder has gone: the dialog asks.
    void storeVanishedDataPath()
    {
        // The gone folder is never created, so the stored path points at nothing and the start-up
        // has to ask.
        app::SaveSetting(app::ctx().appTitle, QStringLiteral("General\\Data Set"), QStringLiteral("Data Path"),
                         m_env->root() + QStringLiteral("/gone/"));
    }

    // Clicks a button of the data-set dialog once it is up (it is modal).
    // Presses Cancel in the data-set dialog when it shows again after the first answer.
    void cancelDialogAfterwards()
    {
        // The 50 ms delay lets clickInDialog's zero-delay click act first. If the dialog shows
        // again after that, Cancel ends the start-up; if no visible dialog exists, the timer does
        // nothing.
        QTimer::singleShot(50, this, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmDataSet") && w->isVisible())
                    test::requireChild<QPushButton>(w, QStringLiteral("cmdCancel"))->click();
        });
    }
    void clickInDialog(const QString &button)
    {
        // Queued before the splash starts, so it runs once the event loop turns while the modal
        // dialog is open.
        QTimer::singleShot(0, this, [this, button] {
            auto *dialog = qobject_cast<DataSetDialog *>(QApplication::activeModalWidget());
            // activeModalWidget can be null or another window, so this falls back to the visible
            // top-level widget named frmDataSet.
            if (!dialog) {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("frmDataSet") && w->isVisible())
                        dialog = qobject_cast<DataSetDialog *>(w);
            }
            // Inside the lambda a failing QVERIFY returns only from the lambda, but the failure is
            // still recorded against the running test.
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Snapvale Data Set"));
            // Read before the click, since the click can close the dialog.
            m_infoSeen = test::requireChild<QLabel>(dialog, QStringLiteral("Label1"))->text();
            test::requireChild<QPushButton>(dialog, button)->click();
        });
    }

    // Runs the splash until the main window is up; returns it (owned by the caller).
    shell::MainWindow *runSplash(SplashWindow &splash)
    {
        // The spy is made before activate(), so a signal sent during activation is not missed.
        QSignalSpy shown(&splash, &SplashWindow::mainWindowShown);
        splash.activate();
        // A non-negative end code means the start-up already ended the program (0 after Cancel, 1
        // after a failure), so there is no main window to wait for.
        if (m_env->endedWith() >= 0)
            return nullptr;
        // Allows the splash's hand-over delay plus 3000 ms of slack. The spy's wait runs the event
        // loop, so the delayed hand-over can happen.
        if (!shown.wait(SplashWindow::HandOverDelayMs + 3000))
            return nullptr;
        // First emission, first argument. Reading it as a MainWindow pointer needs the metatype
        // registration in initTestCase.
        return shown.first().first().value<shell::MainWindow *>();
    }

private Q_SLOTS:
    // Lets QSignalSpy hold mainWindowShown's pointer argument in a QVariant.
    void initTestCase() { qRegisterMetaType<shell::MainWindow *>(); }

    void init()
    {
        // The settings file lives under the environment's root (see
        // settingsFolderIsToldOnceAtStart), so each test starts from its own settings and queued
        // answers.
        m_env = std::make_unique<test::TestEnvironment>();
        // The shared context outlives each test, and the tests compare dataPath after a start, so
        // it must not hold the previous test's value.
        app::ctx().dataPath.clear();
        m_infoSeen.clear();
        // Sets each of the three General\Loaded entries to "0" before every start, so every test
        // begins from the same values.
        app::SaveSetting(app::ctx().appTitle, QStringLiteral("General\\Loaded"), QStringLiteral("ImageExplorer"),
                         QStringLiteral("0"));
        app::SaveSetting(app::ctx().appTitle, QStringLiteral("General\\Loaded"), QStringLiteral("QRN"),
                         QStringLiteral("0"));
        app::SaveSetting(app::ctx().appTitle, QStringLiteral("General\\Loaded"), QStringLiteral("ISort"),
                         QStringLiteral("0"));
    }
    void cleanup() { m_env.reset(); }

    void firstUseMakesTheDataSetInTheDataFolder()
    {
        {
            // Scoped so that the splash and its main window are destroyed before the second start
            // below.
            SplashWindow splash;
            std::unique_ptr<shell::MainWindow> main(runSplash(splash));
            QVERIFY(main);
            QVERIFY(main->isVisible());
            QCOMPARE(test::requireChild<QLabel>(splash, QStringLiteral("lblVersion"))->text(),
                     QStringLiteral("Version 1.2.7001"));
        }
        QVERIFY(m_env->dialogs().asked().isEmpty()); // nothing to choose
        // With no stored path and a folder that can be made, the data set goes to
        // <root>/userdata/. That folder, with its trailing '/', is both stored and held in the
        // context.
        const QString folder = app::UserDataFolder();
        QCOMPARE(folder, m_env->root() + QStringLiteral("/userdata/"));
        QVERIFY(QFile::exists(folder + QStringLiteral("Snapvale.cfg")));
        QCOMPARE(storedDataPath(), folder);
        QCOMPARE(app::ctx().dataPath, folder);

        // The next start opens it without a word.
        app::ctx().dataSet.reset();
        // The open data set was reset above, so this start has to open the stored one from disk.
        SplashWindow again;
        std::unique_ptr<shell::MainWindow> main(runSplash(again));
        QVERIFY(main);
        QVERIFY(m_env->dialogs().asked().isEmpty());
        QCOMPARE(app::ctx().dataPath, folder);
    }

    // When the data folder cannot be made, the first use asks, and New creates the data set where
    // the user chose.
    void firstUseAsksWhenTheDataFolderCannotBeMade()
    {
        // A plain file named blocked means no folder below it can be made, so the user data folder
        // set on the next line fails and the dialog is shown.
        QFile blocker(m_env->root() + QStringLiteral("/blocked"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        app::ctx().userDataFolder = blocker.fileName() + QStringLiteral("/Snapvale/");
        // Spaces and both kinds of quote in the folder name check that the chosen path is used
        // exactly as given.
        const QString folder = m_env->root() + QStringLiteral("/My Photos 'n \"Albums\"");
        QVERIFY(QDir().mkpath(folder));
        // The chooser's answer names whatever.cfg, but only its folder is used: the checks at the
        // end show Snapvale.cfg is made there and whatever.cfg is not.
        m_env->dialogs().answerText(folder + QStringLiteral("/whatever.cfg"));
        clickInDialog(QStringLiteral("cmdNew"));
        SplashWindow splash;
        std::unique_ptr<shell::MainWindow> main(runSplash(splash));
        QVERIFY(main);
        // This first-use text differs from the missing-folder text that locateAnExistingDataSet
        // expects.
        QVERIFY(m_infoSeen.startsWith(QStringLiteral("Preparing to use for the first time.\nClick Locate to locate")));
        const app::FileRequest asked = m_env->dialogs().asked().first().file;
        QCOMPARE(asked.title, QStringLiteral("Create Snapvale Data Set"));
        QCOMPARE(asked.filter, QStringLiteral("Data Set File|snapvale.cfg"));
        QCOMPARE(asked.fileName, QStringLiteral("Snapvale.cfg"));
        QVERIFY(QFile::exists(folder + QStringLiteral("/Snapvale.cfg")));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/whatever.cfg")));
        // The stored path is the chosen folder with '/' appended.
        QCOMPARE(storedDataPath(), folder + QLatin1Char('/'));
    }

    // Both choosers start in the data folder, made for them, not in the working folder.
    void choosersStartInTheDataFolder_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("new") << "cmdNew"
                             << "Create Snapvale Data Set";
        QTest::newRow("locate") << "cmdLocate"
                                << "Locate Snapvale Data Set";
    }

    void choosersStartInTheDataFolder()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        // A stored path to a missing folder makes the dialog appear. On a plain first use nothing
        // is asked.
        storeVanishedDataPath();
        // The chooser is cancelled, so the dialog shows again; cancelDialogAfterwards then ends
        // the start-up and runSplash returns null.
        m_env->dialogs().answerText(std::nullopt);
        clickInDialog(button);
        cancelDialogAfterwards();
        SplashWindow splash;
        QVERIFY(!runSplash(splash));
        const app::FileRequest asked = m_env->dialogs().asked().first().file;
        QCOMPARE(asked.title, title);
        // The chooser opens in <root>/userdata/, and the next check shows that folder already
        // exists when the chooser is asked.
        QCOMPARE(asked.folder, m_env->root() + QStringLiteral("/userdata/"));
        QVERIFY(QFileInfo(asked.folder).isDir());
    }

    void storedPathGetsItsSeparator()
    {
        QVERIFY(m_env->openNewDataSet());
        app::ctx().dataSet.reset();
        QString path = m_env->dataFolder();
        // Stores the data folder without its trailing '/' (for example …/x/ becomes …/x). The
        // start must still open it, and it holds the path in the context with the '/' put back.
        path.chop(1);
        app::SaveSetting(app::ctx().appTitle, QStringLiteral("General\\Data Set"), QStringLiteral("Data Path"), path);
        SplashWindow splash;
        std::unique_ptr<shell::MainWindow> main(runSplash(splash));
        QVERIFY(main);
        QCOMPARE(app::ctx().dataPath, m_env->dataFolder());
    }

    void locateAnExistingDataSet()
    {
        QVERIFY(m_env->openNewDataSet());
        app::ctx().dataSet.reset();
        storeVanishedDataPath();
        m_env->dialogs().answerText(std::nullopt); // the first Locate is cancelled: the dialog stays
        m_env->dialogs().answerText(m_env->dataFolder() + QStringLiteral("Snapvale.cfg"));
        // Queued before clickInDialog's timer, so this one clicks Locate first and uses the
        // cancelled answer. clickInDialog's later click then uses the path to the real
        // Snapvale.cfg.
        QTimer::singleShot(0, this, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmDataSet") && w->isVisible())
                    test::requireChild<QPushButton>(w, QStringLiteral("cmdLocate"))->click();
        });
        clickInDialog(QStringLiteral("cmdLocate"));
        SplashWindow splash;
        std::unique_ptr<shell::MainWindow> main(runSplash(splash));
        QVERIFY(main);
        QCOMPARE(
            m_infoSeen,
            QStringLiteral("Data set is not in the specified folder ") + m_env->root()
                + QStringLiteral(
                    "/gone/\nClick Locate to locate an existing Snapvale data set. Perhaps shared data set in Shared "
                    "folder or,\nClick New to create a new Snapvale data set.\nDon't create a data set in your "
                    "own (home folder) if you would like to share it with other users.\nWhen creating new data "
                    "set. Its good idea to create it in a separate folder. That way you can easily identify "
                    "Snapvale data set and can always move folder to any other location by the file manager."));
        // at(1) is the second chooser request, the one that found the data set.
        QCOMPARE(m_env->dialogs().asked().at(1).file.title, QStringLiteral("Locate Snapvale Data Set"));
        QCOMPARE(storedDataPath(), m_env->dataFolder());
    }

    void newInAFolderWithADataSetOpensIt()
    {
        QVERIFY(m_env->openNewDataSet());
        // A card with identifier 42, read back after the start as "000042", proves that New opened
        // the existing data set instead of replacing it.
        test::addCard(42);
        app::ctx().dataSet.reset();
        app::ctx().dataPath.clear();
        storeVanishedDataPath();
        m_env->dialogs().answerText(m_env->dataFolder() + QStringLiteral("Snapvale.cfg"));
        clickInDialog(QStringLiteral("cmdNew"));
        SplashWindow splash;
        std::unique_ptr<shell::MainWindow> main(runSplash(splash));
        QVERIFY(main);
        QCOMPARE(data::currentDataSet().db().scalar(QStringLiteral("SELECT PhotoID FROM Photo")).toString(),
                 QStringLiteral("000042"));
    }

    void newInAFolderThatIsGoneKeepsTheDialog()
    {
        storeVanishedDataPath();
        // The unplugged drive folder is never created, so making the data set there fails.
        m_env->dialogs().answerText(m_env->root() + QStringLiteral("/unplugged drive/Snapvale.cfg"));
        m_env->dialogs().answer(app::Answer::Ok); // the report of the failed copy
        clickInDialog(QStringLiteral("cmdNew"));
        cancelDialogAfterwards();
        SplashWindow splash;
        QVERIFY(!runSplash(splash));
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Snapvale Error Reporting"));
        QVERIFY(m_env->dialogs().lastMessage().startsWith(QStringLiteral("Area: Data File, Snapvale.cfg")));
        QCOMPARE(m_env->endedWith(), 0); // only Cancel ended it
        // Nothing was made, so the vanished path stays stored.
        QCOMPARE(storedDataPath(), m_env->root() + QStringLiteral("/gone/"));
    }

    void missingDefaultsIsToldPlainlyAtEveryStep()
    {
        // Copies every program file except Defaults.ini into a temporary folder and points
        // programFolder there. Both opening at start and creating with New then run into the
        // missing file.
        QTemporaryDir program;
        for (const QString &file : QDir(app::ctx().programFolder).entryList(QDir::Files))
            if (file != QLatin1String("Defaults.ini"))
                QVERIFY(QFile::copy(app::ctx().programFolder + file, program.path() + QLatin1Char('/') + file));
        app::ctx().programFolder = program.path() + QLatin1Char('/');
        storeVanishedDataPath();
        m_env->dialogs().answer(app::Answer::Ok); // opening the data set at start
        m_env->dialogs().answerText(m_env->root() + QStringLiteral("/new/Snapvale.cfg"));
        m_env->dialogs().answer(app::Answer::Ok); // creating one
        clickInDialog(QStringLiteral("cmdNew"));
        cancelDialogAfterwards();
        SplashWindow splash;
        QVERIFY(!runSplash(splash));
        QStringList told;
        for (const test::AskedDialog &asked : m_env->dialogs().asked())
            if (asked.kind == test::AskedDialog::Kind::Message)
                told << asked.message.title + QStringLiteral(": ") + asked.message.text;
        const QString text =
            QStringLiteral("Snapvale: The program file Defaults.ini is missing from '%1'.").arg(program.path());
        // The same message appears exactly twice, once per step. It names the folder without the
        // trailing '/' that programFolder carries.
        QCOMPARE(told, (QStringList{text, text}));
    }

    // A settings file that is a folder fails every step of the start the same way: told once,
    // with the way out, and the program ends.
    void settingsFolderIsToldOnceAtStart()
    {
        const QString settings = m_env->root() + QStringLiteral("/user/Snapvale.conf");
        // Replaces the settings file under the environment's root with a folder of the same name.
        QVERIFY(QFile::remove(settings));
        QVERIFY(QDir().mkpath(settings));
        m_env->dialogs().answer(app::Answer::Ok);
        SplashWindow splash;
        QVERIFY(!runSplash(splash));
        // asked() records every scripted dialog, so the single Ok queued above is the only dialog
        // used.
        QCOMPARE(m_env->dialogs().asked().size(), 1);
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Snapvale"));
        QCOMPARE(m_env->dialogs().lastMessage(),
                 QStringLiteral("The settings file '%1' is a folder, not a file. Move or rename that folder, then "
                                "start Snapvale again.")
                     .arg(settings));
        // The end code here is 1, against 0 when the user cancels.
        QCOMPARE(m_env->endedWith(), 1);
    }

    void cancelEndsTheProgram()
    {
        storeVanishedDataPath();
        clickInDialog(QStringLiteral("cmdCancel"));
        SplashWindow splash;
        QVERIFY(!runSplash(splash));
        QCOMPARE(m_env->endedWith(), 0);
        // Cancel also stops the splash timer, so no hand-over runs after the program has ended.
        QVERIFY(!splash.timer()->isActive());
        // The data-set dialog is not one of the scripted dialogs, so nothing is recorded here.
        QVERIFY(m_env->dialogs().asked().isEmpty());
    }

    void wrongContentPasswordEndsWithAFailureCode()
    {
        QVERIFY(m_env->openNewDataSet());
        data::Database &db = data::currentDataSet().db();
        // Turns content protection on and stores the password's hash, so the next start asks for
        // the password.
        data::ParameterValue(db, data::parameter::ContentProtection, QStringLiteral("1"));
        data::ParameterValue(db, data::parameter::ContentPassword, app::hashPassword(QStringLiteral("s3cret")));
        app::ctx().dataSet.reset();
        app::SaveSetting(app::ctx().appTitle, QStringLiteral("General\\Data Set"), QStringLiteral("Data Path"),
                         m_env->dataFolder());
        // Three wrong entries, each paired with an Ok for a message. allAnswersUsed below checks
        // that all six queued answers were used.
        for (const char *entry : {"one", "two", "three"}) {
            m_env->dialogs().answerText(QString::fromLatin1(entry));
            m_env->dialogs().answer(app::Answer::Ok);
        }
        auto *splash = new SplashWindow; // it deletes itself once it has handed over
        splash->show();
        // The splash is only shown here, not passed through runSplash. The test polls until the
        // end code becomes 1, for up to the hand-over delay plus 3000 ms.
        QTRY_COMPARE_WITH_TIMEOUT(m_env->endedWith(), 1, SplashWindow::HandOverDelayMs + 3000);
        QCOMPARE(m_env->dialogs().lastMessage(),
                 QStringLiteral("The content password was wrong 3 times. Snapvale will close."));
        QVERIFY(m_env->dialogs().allAnswersUsed());
        // Any main window still listed as a top-level widget is deleted, so none outlives this
        // test.
        QList<QPointer<QWidget>> mains;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<shell::MainWindow *>(w))
                mains << w;
        qDeleteAll(mains);
    }

    void secondCopyIsTurnedAway()
    {
        QVERIFY(m_env->openNewDataSet());
        app::ctx().dataSet.reset();
        app::SaveSetting(app::ctx().appTitle, QStringLiteral("General\\Data Set"), QStringLiteral("Data Path"),
                         m_env->dataFolder());
        QProcess first;
        // The helper program opens the same data set file with the hold argument. The test expects
        // "0" as its first line before starting its own copy.
        first.start(QCoreApplication::applicationDirPath() + QStringLiteral("/snv_open_probe"),
                    {app::ctx().programFolder, m_env->dataFolder() + QStringLiteral("Snapvale.cfg"),
                     QStringLiteral("hold")});
        QVERIFY(first.waitForReadyRead());
        QCOMPARE(first.readLine().trimmed(), QByteArray("0"));
        // The Ok answers the Loading Error message, after which the start-up ends with code 1.
        m_env->dialogs().answer(app::Answer::Ok);
        SplashWindow splash;
        QVERIFY(!runSplash(splash));
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Loading Error"));
        QVERIFY(m_env->dialogs().lastMessage().startsWith(QStringLiteral("Snapvale data file already open.")));
        QCOMPARE(m_env->endedWith(), 1);
        // Closing the helper's stdin is how the test lets it finish before checking its exit code.
        first.closeWriteChannel();
        QVERIFY(first.waitForFinished());
        QCOMPARE(first.exitCode(), 0); // the first copy was unharmed
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
