// The build's template tool: the program files it makes carry the shipped credentials only,
// whatever the settings of the user who runs the build hold.
#include "data/credentials.h"
#include "data/engine/engineerror.h"
#include "data/engine/workspace.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace snv::data;

// Each data row works in its own folder under m_dir, named after the row's tag, so the settings
// written and the program files made by one row are never seen by another.
class TestTemplateTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The expected account is read from defaults.ini in the same resources folder the tool is
    // given as its first argument, so the test follows whatever that file holds rather than fixed
    // values.
    static Credentials shipped() { return shippedCredentials(QStringLiteral(SNV_RESOURCES_DIR "/defaults.ini")); }

    // A settings file in the native layout with an engine account of its own.
    void writeSettings(const QString &folder, const QString &user)
    {
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/Snapvale.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
        // The password is the user name plus "-pass", which is exactly what the test tries at
        // log-on time to prove the account was not copied; "%20" is how QSettings writes a space
        // inside an INI key.
        file.write(
            QStringLiteral("[Engine]\nWorkspace%20User=%1\nWorkspace%20Password=%1-pass\nDatabase%20Password=%1-db\n")
                .arg(user)
                .toUtf8());
    }

    // Runs the tool with HOME and the XDG configuration folders under `root`.
    void runTool(const QString &root, const QString &output)
    {
        QVERIFY(QDir().mkpath(output));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These variables put the home folder, the user configuration and the system configuration
        // under root, so a settings lookup through them finds only the files this row wrote.
        env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), root + QStringLiteral("/system"));
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(SNV_TEMPLATE_TOOL), {QStringLiteral(SNV_RESOURCES_DIR), output});
        // A run longer than 120000 ms (two minutes) fails the row here, as does a crash or a
        // non-zero exit below.
        QVERIFY(tool.waitForFinished(120000));
        // On failure the tool's standard error becomes the test message.
        QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
                 tool.readAllStandardError().constData());
    }

    // False when the workgroup file does not know the account.
    static bool logsOn(const QString &user, const QString &password, const QString &workgroup)
    {
        try {
            // Constructing a Workspace is the log-on attempt, and the temporary is dropped at
            // once; only InvalidAccount means the account is unknown, and any other engine error
            // is rethrown so it fails the test instead of counting as a refusal.
            Workspace(WorkspaceName, user, password, workgroup);
            return true;
        } catch (const EngineError &e) {
            if (e.number() != jet::InvalidAccount)
                throw;
            return false;
        }
    }

private Q_SLOTS:
    void programFilesCarryTheShippedCredentials_data()
    {
        QTest::addColumn<QString>("userSettings");   // account in the builder's own settings, or none
        QTest::addColumn<QString>("systemSettings"); // account in the machine's settings, or none
        // The four rows cover no settings, user settings only, machine settings only, and both; an
        // empty string means no file is written at that level.
        QTest::newRow("no settings") << QString() << QString();
        QTest::newRow("builder's own account") << QStringLiteral("builder") << QString();
        QTest::newRow("machine account") << QString() << QStringLiteral("machine");
        QTest::newRow("both") << QStringLiteral("builder") << QStringLiteral("machine");
    }

    void programFilesCarryTheShippedCredentials()
    {
        QFETCH(QString, userSettings);
        QFETCH(QString, systemSettings);
        const QString root = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        if (!userSettings.isEmpty())
            writeSettings(root + QStringLiteral("/config"), userSettings);
        if (!systemSettings.isEmpty())
            writeSettings(root + QStringLiteral("/system"), systemSettings);
        const QString output = root + QStringLiteral("/program");
        runTool(root, output);

        const Credentials c = shipped();
        // All three shipped values must be non-empty, otherwise the log-on and open checks below
        // would not be testing a real account.
        QVERIFY(!c.user.isEmpty() && !c.password.isEmpty() && !c.databasePassword.isEmpty());
        const QString workgroup = output + QLatin1Char('/') + WorkgroupFileName;
        QVERIFY(logsOn(c.user, c.password, workgroup));
        // Every account that was present in settings must be refused by the generated workgroup
        // file, which shows it did not leak into the program files.
        for (const QString &other : {userSettings, systemSettings})
            if (!other.isEmpty())
                QVERIFY(!logsOn(other, other + QStringLiteral("-pass"), workgroup));
        Workspace workspace(WorkspaceName, c.user, c.password, workgroup);
        // Both template databases must open with the shipped database password; an EngineError
        // becomes a QFAIL naming the file and the engine's description, and QFAIL ends the test at
        // the first failure.
        for (const QString &name : {QStringLiteral("Template.cfg"), QStringLiteral("Template1.cfg")}) {
            try {
                workspace.openDatabase(output + QLatin1Char('/') + name, {}, c.connectText());
            } catch (const EngineError &e) {
                QFAIL(qPrintable(name + QStringLiteral(": ") + e.description()));
            }
        }
    }
};

// QTEST_GUILESS_MAIN runs the test without a GUI application, since no widgets are involved.
QTEST_GUILESS_MAIN(TestTemplateTool)
#include "tst_snvtemplate.moc"
