// Page-cache control for cold-cache benchmark passes.
#include "pagecache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace snv::bench {

// Files that cannot be opened are skipped. fdatasync writes dirty pages back first, since the
// kernel does not drop pages that are still waiting to be written. An offset and length of 0 cover
// the whole file.
void dropFromPageCache(const std::vector<std::string> &files)
{
    for (const std::string &file : files) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// Maps each file and asks mincore which of its pages are resident, where the low bit of each entry
// marks one. Empty files and files that fail to open, stat or map are left out of both counts.
double residentShare(const std::vector<std::string> &files)
{
    const long page = ::sysconf(_SC_PAGESIZE);
    std::size_t resident = 0;
    std::size_t total = 0;
    for (const std::string &file : files) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size == 0) {
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        const std::size_t length = std::size_t(info.st_size);
        void *map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        if (map == MAP_FAILED)
            continue;
        // The page count rounds up: a 5000-byte file with 4096-byte pages has two pages.
        std::vector<unsigned char> pages((length + std::size_t(page) - 1) / std::size_t(page));
        if (::mincore(map, length, pages.data()) == 0)
            for (unsigned char p : pages)
                resident += p & 1;
        total += pages.size();
        ::munmap(map, length);
    }
    // Returns zero when no file contributed any pages.
    return total ? double(resident) / double(total) : 0.0;
}

} // namespace snv::bench
