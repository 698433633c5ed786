// A guard for tests of readers that must never wait on a FIFO, and the FIFOs they read.
#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace snv::test {

// Opens `fifo` for writing (and closes it at once) if its reader is still waiting after a few
// seconds, so that a test of a reader that wrongly waits for a writer fails instead of hanging.
class FifoWriterOfLastResort {
public:
    explicit FifoWriterOfLastResort(const QString &fifo)
        : m_thread([this, path = QFile::encodeName(fifo)] {
              std::unique_lock lock(m_lock);
              if (m_done.wait_for(lock, std::chrono::seconds(3), [this] { return m_stop; }))
                  return;
              const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) {
                  m_wasNeeded = true;
                  ::close(fd);
              }
          })
    {}
    // True when the reader had to be released by a writer.
    bool wasNeeded()
    {
        {
            const std::lock_guard lock(m_lock);
            m_stop = true;
        }
        m_done.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_wasNeeded;
    }
    ~FifoWriterOfLastResort() { wasNeeded(); }

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_stop = false;
    bool m_wasNeeded = false;
    std::thread m_thread;
};

// Makes a FIFO at `fifo` and, when `link` is not empty, a symbolic link `link` to it; false
// when either cannot be made.
inline bool makeFifo(const QString &fifo, const QString &link = {})
{
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
        return false;
    return link.isEmpty() || QFile::link(fifo, link);
}

} // namespace snv::test
