// The supervisor password prompt: checks an entry against the stored password and asks for a
// new one. The stored form is a salted hash; a plain text stored by older data sets still works.
#pragma once

#include <QString>

namespace snv::components {

class PasswordPrompt {
public:
    enum class Verdict { Accepted, Wrong, Cancelled };
    // Asks for the password once and says how the entry compares with `stored`.
    Verdict check(const QString &stored);

    // Asks for the password; `accepted` tells whether the entry matches `stored` (a hash, or
    // a plain text compared exactly). Cancelling is not accepted.
    void verify(const QString &stored, bool &accepted);
    // Asks for a new password (typed twice, masked). `out` is what to store: the salted hash of
    // the entry, or empty text when the user confirmed an empty password (no password).
    void newPassword(QString &out, bool &accepted);

    // True when `entry` matches `stored` as verify() decides.
    static bool matches(const QString &stored, const QString &entry);
};

} // namespace snv::components
