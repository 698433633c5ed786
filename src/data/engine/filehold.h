// An exclusive hold on a database file between processes: a flock on the file itself, taken
// before SQLite opens it and kept until the last user in this process lets go. Compaction keeps
// it from before the copy until the copy has replaced the file, so that no other process can
// open the data set in between and write to the file that is about to be replaced.
#pragma once

#include <QString>
#include <memory>

namespace snv::data {

class FileHold;

// Holds `path` exclusively; a hold this process already has on the same file is shared.
// Throws 3356 when another process holds it, 3024 when the file does not exist.
std::shared_ptr<FileHold> HoldFileExclusively(const QString &path);

} // namespace snv::data
