#include "filehold.h"

#include "engineerror.h"

#include <QFile>
#include <map>
#include <mutex>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace snv::data {

using FileKey = std::pair<dev_t, ino_t>;

class FileHold {
public:
    FileHold(int fd, FileKey key) : m_fd(fd), m_key(key) {}
    ~FileHold();
    FileHold(const FileHold &) = delete;
    FileHold &operator=(const FileHold &) = delete;

private:
    int m_fd;
    FileKey m_key;
};

namespace {

// Holds of this process by file: flock conflicts between two descriptors of one process too,
// so every connection of this process to the file shares one hold.
std::mutex holdsMutex;
std::map<FileKey, std::weak_ptr<FileHold>> &holds()
{
    // Never destroyed: a data set left open by `main` closes during exit, after function
    // statics made later than this one are gone.
    static auto *instance = new std::map<FileKey, std::weak_ptr<FileHold>>;
    return *instance;
}

FileKey keyOf(const struct stat &info)
{
    return {info.st_dev, info.st_ino};
}

} // namespace

FileHold::~FileHold()
{
    ::close(m_fd); // also ends the flock
    std::lock_guard guard(holdsMutex);
    auto it = holds().find(m_key);
    if (it != holds().end() && it->second.expired())
        holds().erase(it);
}

std::shared_ptr<FileHold> HoldFileExclusively(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // The file may be replaced by a rename while we wait for it: hold the file the name
    // names once the lock is ours.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                throw EngineError(jet::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
            throw EngineError(jet::CannotOpen,
                              QStringLiteral("Cannot open '%1': %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
        }
        struct stat opened {};
        ::fstat(fd, &opened);
        std::lock_guard guard(holdsMutex);
        if (auto it = holds().find(keyOf(opened)); it != holds().end()) {
            if (auto shared = it->second.lock()) {
                ::close(fd);
                return shared;
            }
        }
        // A file system without flock leaves the file to SQLite's own lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            throw EngineError(jet::AlreadyOpenExclusive,
                              QStringLiteral("The file '%1' is already opened exclusively by another user.").arg(path));
        }
        struct stat named {};
        if (::stat(name.constData(), &named) == 0 && keyOf(named) == keyOf(opened)) {
            auto hold = std::make_shared<FileHold>(fd, keyOf(opened));
            holds()[keyOf(opened)] = hold;
            return hold;
        }
        ::close(fd);
    }
    throw EngineError(jet::AlreadyOpenExclusive, QStringLiteral("The file '%1' keeps being replaced.").arg(path));
}

} // namespace snv::data
