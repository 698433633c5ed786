// Named points in the file operations where a test can stop or kill the process, to see what a
// crash or a second process at that very moment does. Set SNV_TEST_POINT=<name>:stop (the
// process stops itself with SIGSTOP until it is continued) or <name>:kill (SIGKILL). Without
// the variable a point does nothing.
#pragma once

namespace snv::data {

void TestPoint(const char *name);

} // namespace snv::data
