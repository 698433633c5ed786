/*
 * Reads and writes the content-protection switch and the supervisor password through
 * ParameterValue on the current data set: the two-argument form reads a parameter and the
 * three-argument form stores one. verifySupervisorPassword is the check that the toggle and change
 * commands pass first, and admitAtStart is the start-up one. Both replace a plain-text stored
 * password by its hash once it has been accepted.
 */
#include "contentpassword.h"

#include "app/dialogs.h"
#include "app/passwordhash.h"
#include "components/passwordprompt.h"
#include "data/dataset.h"
#include "data/engine/engineerror.h"
#include "data/identifiers.h"

#include <QRegularExpression>

namespace snv::shell {

namespace {

using data::ParameterValue;
namespace parameter = data::parameter;

data::Database &db()
{
    return data::currentDataSet().db();
}

// The leading number of a text, as a stored switch is read ("1", " 2x" -> 2, "on" -> 0).
int leadingNumber(const QString &text)
{
    // The sign is kept, so "-1" reads as -1 and counts as off. Too many digits for an int make
    // toInt return 0, which is also off.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const auto match = number.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

bool contentProtectionOn()
{
    try {
        return leadingNumber(ParameterValue(db(), parameter::ContentProtection)) > 0;
    } catch (const data::EngineError &) {
        return true; // a switch that cannot be read may be on: the password is asked for
    }
}

QString enablePasswordCaption(bool protectionOn)
{
    return protectionOn ? QStringLiteral("Disable Content &Password") : QStringLiteral("Enable Content &Password");
}

namespace {

// A password still stored as plain text is replaced by its hash once it has been given.
void upgradeStoredPassword(const QString &stored)
{
    // An already hashed value is left alone. A failed write is ignored, so the plain text stays
    // until the next accepted password.
    if (app::isPasswordHash(stored))
        return;
    try {
        ParameterValue(db(), parameter::ContentPassword, app::hashPassword(stored));
    } catch (const data::EngineError &) {
        // The password was given; the plain one is replaced the next time it is.
    }
}

} // namespace

bool verifySupervisorPassword()
{
    const QString stored = ParameterValue(db(), parameter::ContentPassword);
    if (stored.isEmpty())
        return true;
    components::PasswordPrompt prompt;
    bool accepted = false;
    prompt.verify(stored, accepted);
    if (accepted)
        upgradeStoredPassword(stored);
    return accepted;
}

bool admitAtStart()
{
    const QString stored = ParameterValue(db(), parameter::ContentPassword);
    if (stored.isEmpty())
        return true;
    const QString title = QStringLiteral("Content Password");
    components::PasswordPrompt prompt;
    // With StartTries at 3, two wrong tries each get a "try again" message, and the third gets the
    // closing message and false. Cancel returns false at once without a message.
    for (int tried = 1;; ++tried) {
        switch (prompt.check(stored)) {
        case components::PasswordPrompt::Verdict::Accepted:
            upgradeStoredPassword(stored);
            return true;
        case components::PasswordPrompt::Verdict::Cancelled:
            return false;
        case components::PasswordPrompt::Verdict::Wrong:
            break;
        }
        if (tried == StartTries) {
            app::inform(title,
                        QStringLiteral("The content password was wrong %1 times. Snapvale will close.").arg(StartTries),
                        app::Icon::Critical);
            return false;
        }
        app::inform(title, QStringLiteral("The content password is wrong. Please try again."), app::Icon::Warning);
    }
}

QString toggleContentProtection()
{
    // The state is read before the prompt so that a refused password returns the caption for the
    // unchanged state.
    const bool on = contentProtectionOn();
    if (!verifySupervisorPassword())
        return enablePasswordCaption(on);
    if (!on) {
        // verifySupervisorPassword lets everyone through when no password is stored, so switching
        // on needs this check. Switching off needs none, and with no stored password it happens
        // without any prompt.
        if (ParameterValue(db(), parameter::ContentPassword).isEmpty()) {
            app::inform(QStringLiteral("Content Password"),
                        QStringLiteral(
                            "You must first set password before you can turn on Content Password Protection"));
            return enablePasswordCaption(false);
        }
        ParameterValue(db(), parameter::ContentProtection, QStringLiteral("1"));
        app::inform(QStringLiteral("Content protection"), QStringLiteral("Content Protection has been turned on."));
        return enablePasswordCaption(true);
    }
    ParameterValue(db(), parameter::ContentProtection, QStringLiteral("0"));
    app::inform(QStringLiteral("Content protection"), QStringLiteral("Content Protection has been turned off."));
    return enablePasswordCaption(false);
}

void changeContentPassword()
{
    if (!verifySupervisorPassword())
        return;
    components::PasswordPrompt prompt;
    QString hash;
    bool accepted = false;
    // Nothing is stored unless the prompt reports it accepted. What the prompt fills into `hash`
    // is written to the password parameter as it stands.
    prompt.newPassword(hash, accepted);
    if (!accepted)
        return;
    ParameterValue(db(), parameter::ContentPassword, hash);
    app::inform(QStringLiteral("Content Protection"),
                QStringLiteral("The supervisor password was successfully changed."));
}

} // namespace snv::shell
