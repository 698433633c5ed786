// Compaction and repair of the data-set file: the open data set is closed, compacted into
// "Snapvale.bak", checked, and swapped in for "Snapvale.cfg" in one atomic rename.
#pragma once

#include <QString>

namespace snv::data {

inline const QString CompactedFileName = QStringLiteral("Snapvale.bak");

// Closes the current data set and compacts its file. Throws EngineError on failure; the
// existing "Snapvale.cfg" is then untouched. Does not reopen the data set.
void CompactDataSetFile();

} // namespace snv::data
