// Compaction and repair of the data-set file: the open data set is closed, compacted into
// "Snapvale.bak", checked, and swapped in for "Snapvale.cfg" in one atomic rename.
#pragma once

#include <QString>

namespace snv::data {

inline const QString CompactedFileName = QStringLiteral("Snapvale.bak");

// Compacts the data-set file, which must be closed (it may run on a worker thread, so it
// changes no process-wide state). Throws EngineError on failure; the existing "Snapvale.cfg"
// is then untouched.
void CompactDataSetFile();

} // namespace snv::data
