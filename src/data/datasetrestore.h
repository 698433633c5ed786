// Putting a backup's files in place of the data set's. The backup folder is first named in
// "Snapvale.restoring" beside the data set; from then on every open of the data set completes a
// restore cut short before it opens anything, so a kill at any moment leaves either the old files
// or the restored ones.
#pragma once

#include <QString>

namespace snv::data {

// Restores the files of `backupFolder` (checked by the caller) into the data folder; the data
// set must be closed. A backup holding the image store replaces the whole store (image
// databases made after it are removed); one holding only the data set leaves the store alone.
// Throws EngineError (3356 when another copy of Snapvale has the data set open).
void RestoreDataSetFiles(const QString &backupFolder);
// Completes a restore cut short in the data folder, if any; the caller holds the data set.
void FinishInterruptedRestore(const QString &dataFolder);

inline const QString RestoreMarkerFileName = QStringLiteral("Snapvale.restoring");

} // namespace snv::data
