// What long work shares with the window that waits for it: how far it has come, and whether the
// user pressed Cancel. The work reads the flag between steps; the window reads the progress.
#pragma once

#include <QtGlobal>
#include <atomic>

namespace snv::app {

// Thrown by long work once it has seen Cancel; what it changed is rolled back on the way out.
struct TaskCancelled {};

class TaskControl {
public:
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }
    // Throws TaskCancelled once Cancel was pressed.
    void checkCancel() const
    {
        if (m_cancelled)
            throw TaskCancelled{};
    }
    // Records progress (`done` of `total` steps; a total of 0 is unknown), then checks Cancel.
    void progress(qint64 done, qint64 total)
    {
        m_done = done;
        m_total = total;
        checkCancel();
    }
    qint64 done() const { return m_done; }
    qint64 total() const { return m_total; }

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
};

} // namespace snv::app
