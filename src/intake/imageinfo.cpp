// File reading for CImageInfo: one plain read() into the header buffer, then the decoder.
#include "intake/imageinfo.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace snv::intake {
namespace {

// A read cut short by a signal is retried; any other short read of a regular file means its end.
// O_NONBLOCK keeps a path that names a FIFO from blocking the open. Read-ahead is turned off:
// only the head is wanted, and on a cold cache the kernel would otherwise fetch several times it.
std::ptrdiff_t readHead(const char *nativePath, HeaderBuffer &buffer)
{
    const int fd = ::open(nativePath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    // Only a regular file is read, checked on the open file: a FIFO or device gives no bytes,
    // and a folder cannot be read at all.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return S_ISDIR(info.st_mode) ? -1 : 0;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    ssize_t got;
    do
        got = ::read(fd, buffer.data(), buffer.size());
    while (got < 0 && errno == EINTR);
    ::close(fd);
    return got;
}

} // namespace

CImageInfo::CImageInfo() : m_buffer(std::make_unique<HeaderBuffer>()) {}

CImageInfo::~CImageInfo() = default;

bool CImageInfo::ReadImageInfo(const QString &path)
{
    return ReadImageInfo(QFile::encodeName(path).constData());
}

bool CImageInfo::ReadImageInfo(const char *nativePath)
{
    m_header = {};
    const std::ptrdiff_t got = readHead(nativePath, *m_buffer);
    if (got < 0)
        return false;
    decode(static_cast<std::size_t>(got));
    return true;
}

void CImageInfo::ReadImageInfoFromBytes(std::span<const std::uint8_t> bytes)
{
    const std::size_t count = std::min(bytes.size(), m_buffer->size());
    if (count > 0)
        std::memcpy(m_buffer->data(), bytes.data(), count);
    decode(count);
}

// Zeroes what the file did not fill, so every rule sees 0 past the end of a short file.
void CImageInfo::decode(std::size_t validBytes)
{
    std::fill(m_buffer->begin() + static_cast<std::ptrdiff_t>(validBytes), m_buffer->end(), 0);
    m_header = decodeImageHeader(*m_buffer, validBytes);
}

} // namespace snv::intake
