/*
 * Lets a test stop or kill the process at a named point, chosen by an environment variable.
 */
#include "testpoint.h"

#include <QByteArray>
#include <csignal>
#include <cstdlib>

namespace snv::data {

void TestPoint(const char *name)
{
    // Read once, at the first point reached; changes to the variable after that are not seen.
    static const QByteArray wanted = qgetenv("SNV_TEST_POINT");
    if (wanted.isEmpty())
        return;
    const QByteArray point(name);
    if (wanted == point + ":stop")
        ::raise(SIGSTOP);
    else if (wanted == point + ":kill")
        ::raise(SIGKILL);
}

} // namespace snv::data
