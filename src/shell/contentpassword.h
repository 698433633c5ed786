// Content protection: the supervisor password (kept as a salted hash in parameter 10) and the
// on/off switch (parameter 9) that travel with the data set.
#pragma once

#include <QString>

namespace snv::shell {

// True when parameter 9 says so, and when it cannot be read.
bool contentProtectionOn();
QString enablePasswordCaption(bool protectionOn);

// Asks for the supervisor password when one is set; true when none is set or it was given.
// Throws when the stored password cannot be read. A password still stored as plain text is
// replaced by its hash once it has been given.
bool verifySupervisorPassword();
// The start-up gate: a wrong password is told and asked again, up to StartTries times. False
// when the user cancelled or the last try was wrong (which is told too): the program must end.
inline constexpr int StartTries = 3;
bool admitAtStart();

// The Tools menu commands; each returns the caption that the enable item must show after it.
QString toggleContentProtection();
void changeContentPassword();

} // namespace snv::shell
