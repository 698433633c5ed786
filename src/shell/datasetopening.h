// Opening the data set for the user: the start-up windows and compaction open it through here,
// so that a failure is told the same way wherever it happens.
#pragma once

namespace snv::shell {

// Opens DataPath + "Snapvale.cfg". A missing file says nothing when `quietWhenMissing`; a missing
// one otherwise, or one held by another copy of Snapvale, shows "Loading Error" and ends the
// program with exit code 1; any other failure is reported and the caller goes on without one.
bool OpenDataSet(bool quietWhenMissing);

} // namespace snv::shell
