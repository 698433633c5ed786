// Page-cache control for cold-cache benchmark passes.
#pragma once

#include <string>
#include <vector>

namespace snv::bench {

// Writes each file's dirty pages back and asks the kernel to drop its cached pages
// (posix_fadvise POSIX_FADV_DONTNEED). Directory entries and inodes stay cached.
void dropFromPageCache(const std::vector<std::string> &files);

// The share of the files' pages that are in the page cache now, 0 to 1.
double residentShare(const std::vector<std::string> &files);

} // namespace snv::bench
