// The supervisor password prompt.
#include "passwordprompt.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "app/passwordhash.h"

#include <QCoreApplication>

namespace snv::shell {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("PasswordPrompt", text);
}
} // namespace

PasswordPrompt::Verdict PasswordPrompt::check(const QString &stored)
{
    const std::optional<QString> entry =
        dialogs().password({PasswordMode::Verify, ctx().appTitle, tr("Enter the supervisor password:")});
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
    const std::optional<QString> entry =
        dialogs().password({PasswordMode::NewPassword, ctx().appTitle, tr("Enter the new supervisor password:")});
    accepted = entry.has_value();
    if (accepted)
        out = entry->isEmpty() ? QString() : hashPassword(*entry);
}

bool PasswordPrompt::matches(const QString &stored, const QString &entry)
{
    if (isPasswordHash(stored))
        return verifyPassword(stored, entry);
    return stored == entry;
}

} // namespace snv::shell
