// Compaction and repair of the data-set file: the open data set is closed, compacted into
// "Snapvale.bak", checked, and swapped in for "Snapvale.cfg" in one atomic rename.
#pragma once

#include "imagestorerepair.h"

#include <QString>
#include <QStringList>

namespace snv::data {

inline const QString CompactedFileName = QStringLiteral("Snapvale.bak");

// Compacts the data-set file, which must be closed (it may run on a worker thread, so it
// changes no process-wide state). A damaged file is repaired: what can still be read goes,
// table by table, into a new file made from the template; the names of the tables that lost
// rows are returned. Damaged image and thumbnail databases are repaired too; `storeRepairs`, when
// given, receives what their repair saved and lost. Throws EngineError on failure; the existing
// "Snapvale.cfg" is then untouched.
QStringList CompactDataSetFile(QList<StoreFileRepair> *storeRepairs = nullptr);

} // namespace snv::data
