// The supervisor password prompt: verify against a salted hash or an older plain text, and
// a new password handed back as a hash.
#include "testenvironment.h"

#include "app/passwordhash.h"
#include "components/passwordprompt.h"

#include <QTest>

using namespace snv;
using namespace snv::components;

class TestPasswordPrompt : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;

private Q_SLOTS:
    // Every test gets a fresh environment, whose dialogs hand back queued answers.
    void init() { m_env = std::make_unique<test::TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    // Five entries are run against a stored salted hash and again against stored plain text. Only
    // the exact "Secret 1" is accepted: a change of case, a wrong or empty entry and a cancelled
    // prompt (an empty optional) are all refused.
    void verify_data()
    {
        QTest::addColumn<bool>("hashed");
        QTest::addColumn<std::optional<QString>>("entry");
        QTest::addColumn<bool>("accepted");
        for (bool hashed : {true, false}) {
            const char *form = hashed ? "hash" : "plain";
            QTest::addRow("%s, right", form) << hashed << std::optional<QString>(QStringLiteral("Secret 1")) << true;
            QTest::addRow("%s, other case", form)
                << hashed << std::optional<QString>(QStringLiteral("secret 1")) << false;
            QTest::addRow("%s, wrong", form) << hashed << std::optional<QString>(QStringLiteral("nope")) << false;
            QTest::addRow("%s, empty", form) << hashed << std::optional<QString>(QString()) << false;
            QTest::addRow("%s, cancelled", form) << hashed << std::optional<QString>() << false;
        }
    }
    // Checks that verify sets its out flag and asks exactly one password dialog, in Verify mode.
    void verify()
    {
        QFETCH(bool, hashed);
        QFETCH(std::optional<QString>, entry);
        QFETCH(bool, accepted);
        // The hash uses the Light cost; the plain text form stands for a password stored without
        // hashing.
        const QString stored =
            hashed ? app::hashPassword(QStringLiteral("Secret 1"), app::HashCost::Light) : QStringLiteral("Secret 1");
        m_env->dialogs().answerText(entry);
        // result starts as the opposite of the expected value, so the test passes only if verify
        // writes it.
        bool result = !accepted;
        PasswordPrompt().verify(stored, result);
        QCOMPARE(result, accepted);
        QCOMPARE(m_env->dialogs().asked().size(), 1);
        QCOMPARE(m_env->dialogs().asked().at(0).kind, test::AskedDialog::Kind::Password);
        QCOMPARE(m_env->dialogs().asked().at(0).password.mode, app::PasswordMode::Verify);
    }

    // A new password must come back as a hash that does not hold the typed text and that matches
    // checks against that text.
    void newPasswordComesBackHashed()
    {
        m_env->dialogs().answerText(QStringLiteral("fresh one"));
        QString out;
        bool accepted = false;
        PasswordPrompt().newPassword(out, accepted);
        QVERIFY(accepted);
        QVERIFY(app::isPasswordHash(out));
        QVERIFY(!out.contains(QStringLiteral("fresh one")));
        QVERIFY(PasswordPrompt::matches(out, QStringLiteral("fresh one")));
        QCOMPARE(m_env->dialogs().asked().at(0).password.mode, app::PasswordMode::NewPassword);
    }

    // An empty new password is accepted and clears the stored one rather than hashing an empty
    // string.
    void emptyNewPasswordClearsIt()
    {
        m_env->dialogs().answerText(QString());
        QString out = QStringLiteral("old");
        bool accepted = false;
        PasswordPrompt().newPassword(out, accepted);
        QVERIFY(accepted);
        QCOMPARE(out, QString());
    }

    // Cancelling must set accepted to false and leave out untouched; accepted starts true to prove
    // it is written.
    void cancelledNewPasswordChangesNothing()
    {
        m_env->dialogs().answerText(std::nullopt);
        QString out = QStringLiteral("old");
        bool accepted = true;
        PasswordPrompt().newPassword(out, accepted);
        QVERIFY(!accepted);
        QCOMPARE(out, QStringLiteral("old"));
    }
};

QTEST_MAIN(TestPasswordPrompt)
#include "tst_passwordprompt.moc"
