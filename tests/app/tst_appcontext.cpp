// What one run keeps in the process-wide context is gone when a fresh context starts.
#include "app/appcontext.h"
#include "app/dialogs.h"

#include <QTest>
#include <stdexcept>

using namespace snv;

namespace {

// Answers every request without showing anything: a message gets its request's default answer, and
// the other requests return an empty optional, as if cancelled.
struct SilentDialogs : Dialogs {
    Answer message(const MessageRequest &request) override { return defaultAnswerOf(request); }
    std::optional<QString> input(const InputRequest &) override { return {}; }
    std::optional<QString> chooseFile(const FileRequest &) override { return {}; }
    std::optional<QString> password(const PasswordRequest &) override { return {}; }
};

} // namespace

class TestAppContext : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The context is reset before each test, so dialogs installed by one test never reach the
    // next.
    void init() { resetContext(); }

    void dialogsAnswerThroughWhatTheRunInstalled()
    {
        SilentDialogs standard;
        SilentDialogs scripted;
        setDefaultDialogs(&standard);
        QCOMPARE(&dialogs(), &standard);
        // setDialogs returns the override it replaces, nullptr when there was none; passing
        // nullptr removes the override and dialogs() falls back to the default.
        QCOMPARE(setDialogs(&scripted), nullptr);
        QCOMPARE(&dialogs(), &scripted);
        QCOMPARE(setDialogs(nullptr), &scripted);
        QCOMPARE(&dialogs(), &standard);
    }

    void aFreshContextHasNoDialogsOfTheRunBefore()
    {
        SilentDialogs standard;
        SilentDialogs scripted;
        setDefaultDialogs(&standard);
        setDialogs(&scripted);
        resetContext();
        // After the reset neither the default nor the override is set, so dialogs() throws
        // std::logic_error instead of returning the objects of the run before.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, dialogs());
    }
};

QTEST_GUILESS_MAIN(TestAppContext)
#include "tst_appcontext.moc"
