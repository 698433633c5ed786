/*
 * Reads a regular file front to back through a POSIX descriptor, hashing it in blocks of up to 1
 * MiB. It compares the file's stat before the read, after it and under its name, to tell a stable
 * read from one that raced a change. fingerprintFile repeats a raced read up to three times.
 * fileStamp takes only size and time, from a single stat call.
 */
#include "filefingerprint.h"

#include "sha256.h"
#include "taskcontrol.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace snv {

namespace {

constexpr qint64 BlockSize = 1 << 20;
constexpr int Attempts = 3;

// Seconds and nanoseconds become milliseconds: 2 s and 500000000 ns give 2500.
qint64 modifiedMs(const struct stat &info)
{
    return qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

// Size, modification time to the nanosecond and inode must all match; the inode tells apart a file
// replaced with the same size and time.
bool sameStat(const struct stat &a, const struct stat &b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
        && a.st_ino == b.st_ino;
}

// ENOENT or ENOTDIR mean the path leads nowhere, so the result is Missing. Every other errno is
// Unreadable, carrying the system's message.
FingerprintReading failed(int error)
{
    FingerprintReading reading;
    reading.status = error == ENOENT || error == ENOTDIR ? FingerprintStatus::Missing : FingerprintStatus::Unreadable;
    reading.error = QString::fromLocal8Bit(std::strerror(error));
    return reading;
}

// Closes the descriptor on every way out of readOnce, including a TaskCancelled thrown between
// blocks.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

FingerprintReading readOnce(const QString &path, const TaskControl *control)
{
    // Opened without waiting (a FIFO would wait for a writer), then checked on the open file.
    const Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return failed(errno);
    struct stat before {};
    if (::fstat(fd.get(), &before) != 0)
        return failed(errno);
    if (!S_ISREG(before.st_mode))
        return {FingerprintStatus::Unreadable, {}, QStringLiteral("Not a regular file")};
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    // Room for a small file and the end-of-file read, never cleared: most scans are small.
    QByteArray buffer(int(std::min<qint64>(BlockSize, qint64(before.st_size) + 1)), Qt::Uninitialized);
    Sha256 hash;
    qint64 total = 0;
    // Reads until read returns 0. EINTR repeats the same read, and any other error ends this
    // attempt. A 100-byte file gets a 101-byte buffer, so the first read returns 100 and the
    // second returns 0.
    for (;;) {
        if (control)
            control->checkCancel();
        const ssize_t got = ::read(fd.get(), buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failed(errno);
        if (got == 0)
            break;
        hash.add(buffer.data(), got);
        total += got;
    }
    struct stat after {};
    if (::fstat(fd.get(), &after) != 0)
        return failed(errno);
    struct stat named {};
    // Replaced under its name while read (an editor saving): what was read is not the file now.
    const bool replaced = ::stat(QFile::encodeName(path).constData(), &named) != 0 || !sameStat(named, after);
    // A file that grew, shrank or was touched shows as differing stats, or as a total unequal to
    // the size before; either way the result is Changing, which fingerprintFile retries.
    if (!sameStat(before, after) || total != before.st_size || replaced)
        return {FingerprintStatus::Changing, {}, QStringLiteral("The file changed while it was read")};
    // The time reported is the one from before the read, which matched the one after.
    return {FingerprintStatus::Read, {total, modifiedMs(before), hash.hex()}, {}};
}

} // namespace

FingerprintReading fingerprintFile(const QString &path, const TaskControl *control)
{
    FingerprintReading reading;
    // Read, Missing or Unreadable end the loop at once; a third Changing is returned as it is.
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        reading = readOnce(path, control);
        if (reading.status != FingerprintStatus::Changing)
            break;
    }
    return reading;
}

FileFingerprint fileStamp(const QString &path)
{
    struct stat info {};
    // Missing, unreadable and non-regular paths all give the default fingerprint, size -1 with an
    // empty hash; stat follows links.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return {qint64(info.st_size), modifiedMs(info), {}};
}

} // namespace snv
