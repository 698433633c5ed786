// What one run keeps in the process-wide context is gone when a fresh context starts.
#include "app/appcontext.h"
#include "app/dialogs.h"

#include <QTest>
#include <stdexcept>

using namespace snv;

namespace {

struct SilentDialogs : app::Dialogs {
    app::Answer message(const app::MessageRequest &request) override { return app::defaultAnswerOf(request); }
    std::optional<QString> input(const app::InputRequest &) override { return {}; }
    std::optional<QString> chooseFile(const app::FileRequest &) override { return {}; }
    std::optional<QString> password(const app::PasswordRequest &) override { return {}; }
};

} // namespace

class TestAppContext : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { app::resetContext(); }

    void dialogsAnswerThroughWhatTheRunInstalled()
    {
        SilentDialogs standard;
        SilentDialogs scripted;
        app::setDefaultDialogs(&standard);
        QCOMPARE(&app::dialogs(), &standard);
        QCOMPARE(app::setDialogs(&scripted), nullptr);
        QCOMPARE(&app::dialogs(), &scripted);
        QCOMPARE(app::setDialogs(nullptr), &scripted);
        QCOMPARE(&app::dialogs(), &standard);
    }

    void aFreshContextHasNoDialogsOfTheRunBefore()
    {
        SilentDialogs standard;
        SilentDialogs scripted;
        app::setDefaultDialogs(&standard);
        app::setDialogs(&scripted);
        app::resetContext();
        QVERIFY_THROWS_EXCEPTION(std::logic_error, app::dialogs());
    }
};

QTEST_GUILESS_MAIN(TestAppContext)
#include "tst_appcontext.moc"
