// The common error report: its lines, title, icon and button.
#include "app/errorreport.h"
#include "app/settings.h"
#include "testenvironment.h"

#include <QTest>

using namespace snv;

// The environment is rebuilt in init and dropped in cleanup, so each test function gets a fresh
// one.
class TestErrorReport : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<test::TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void reportShowsAreaNumberAndError()
    {
        // Queues Ok as the answer to the next message, so ErrorReport doesn't wait for a user.
        env->dialogs().answer(app::Answer::Ok);
        app::ErrorReport("Snapvale data, Open Connection.", 3024, "Could not find file 'Snapvale.cfg'.");

        // The report must ask exactly one message.
        QCOMPARE(env->dialogs().asked().size(), 1);
        const app::MessageRequest &box = env->dialogs().asked().first().message;
        QCOMPARE(box.title, QString("Snapvale Error Reporting"));
        QCOMPARE(box.icon, app::Icon::Critical);
        QCOMPARE(box.buttons, app::Buttons::Ok);
        // The report lines are joined with CRLF, so splitting on it gives its seven lines.
        const QStringList lines = box.text.split("\r\n");
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.at(0), QString("Area: Snapvale data, Open Connection."));
        QCOMPARE(lines.at(1), QString("Number: 3024"));
        QCOMPARE(lines.at(2), QString("Error: Could not find file 'Snapvale.cfg'."));
        QCOMPARE(lines.at(3), QString("---------------------------------------------"));
        QCOMPARE(lines.at(4), QString("Please do not ignore this error."));
        QCOMPARE(lines.at(5), QString("---------------------------------------------"));
        // The last line is only checked for an '@'.
        QVERIFY(lines.at(6).contains("@"));
    }

    void numbersAreDecimal_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("line");
        // The number is written in signed decimal: AppNameEmpty converted to qint64 prints as
        // -2147220504.
        QTest::newRow("settings error") << qint64(app::SettingsError::AppNameEmpty) << "Number: -2147220504";
        QTest::newRow("negative") << qint64(-2147221504) << "Number: -2147221504";
        QTest::newRow("zero") << qint64(0) << "Number: 0";
    }

    void numbersAreDecimal()
    {
        QFETCH(qint64, number);
        QFETCH(QString, line);
        // errorReportText builds the report without showing it; the line at index 1 is the number
        // line.
        QCOMPARE(app::errorReportText("Compact data file.", number, "x").split("\r\n").at(1), line);
    }

    void reportNeverFailsVisibly()
    {
        // A dialog layer that throws: the report still returns.
        struct Throwing : app::Dialogs {
            int calls = 0;
            app::Answer message(const app::MessageRequest &) override
            {
                ++calls;
                throw std::runtime_error("no display");
            }
            std::optional<QString> input(const app::InputRequest &) override { return {}; }
            std::optional<QString> chooseFile(const app::FileRequest &) override { return {}; }
            std::optional<QString> password(const app::PasswordRequest &) override { return {}; }
        } throwing;
        // Installs the throwing layer as the override and puts the one before it back afterwards.
        app::Dialogs *previous = app::setDialogs(&throwing);
        app::ErrorReport("General, Data Definition.", 3010, "Table exists.");
        app::setDialogs(previous);
        // ErrorReport returned despite the throw, after one attempt and no second.
        QCOMPARE(throwing.calls, 1);
    }
};

QTEST_GUILESS_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
