// The supervisor password prompt.
#include "passwordprompt.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "app/passwordhash.h"

#include <QCoreApplication>

namespace snv::components {

namespace {
// A local tr so this class, which is not a QObject, can still translate its prompts under the
// PasswordPrompt context.
QString tr(const char *text)
{
    return QCoreApplication::translate("PasswordPrompt", text);
}
} // namespace

PasswordPrompt::Verdict PasswordPrompt::check(const QString &stored)
{
    // An empty optional from the dialog is reported as Cancelled, kept apart from a wrong entry.
    const std::optional<QString> entry =
        app::dialogs().password({app::PasswordMode::Verify, app::ctx().appTitle, tr("Enter the supervisor password:")});
    if (!entry)
        return Verdict::Cancelled;
    return matches(stored, *entry) ? Verdict::Accepted : Verdict::Wrong;
}

void PasswordPrompt::verify(const QString &stored, bool &accepted)
{
    accepted = check(stored) == Verdict::Accepted;
}

void PasswordPrompt::newPassword(QString &out, bool &accepted)
{
    const std::optional<QString> entry = app::dialogs().password(
        {app::PasswordMode::NewPassword, app::ctx().appTitle, tr("Enter the new supervisor password:")});
    accepted = entry.has_value();
    // An empty entry is stored as empty text rather than hashed; on cancel `out` is left
    // untouched.
    if (accepted)
        out = entry->isEmpty() ? QString() : app::hashPassword(*entry);
}

bool PasswordPrompt::matches(const QString &stored, const QString &entry)
{
    // Stored text recognised as a hash is verified against it; anything else is compared as plain
    // text.
    if (app::isPasswordHash(stored))
        return app::verifyPassword(stored, entry);
    return stored == entry;
}

} // namespace snv::components
