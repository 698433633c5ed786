/*
 * Runs long work behind an application-modal progress window while the event loop keeps turning.
 * Both public entry points set up a TaskControl, a slot for a captured exception and a cancelled
 * flag, then hand runWithProgress a start callback: RunOffThread starts a worker thread whose
 * finished signal quits the loop, and RunInSlices drives a zero-interval timer that calls the
 * slice until it is done or throws. runWithProgress shows the dialog after a delay, blocks input
 * to every other widget meanwhile, and after the loop rethrows any captured failure. Cancellation
 * reaches the work only through the control, which the dialog's reject sets.
 */
#include "longtask.h"

#include "app/appcontext.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace snv::ui {

namespace {

constexpr int PollInterval = 50; // ms between updates of the progress line

// Starts as a busy indicator (range 0 to 0) and becomes a measured bar once the control reports a
// positive total; the poll timer drives that switch.
class ProgressDialog : public QDialog {
public:
    ProgressDialog(QWidget *owner, const QString &title, const QString &text, app::TaskControl &control)
        : QDialog(owner), m_control(control)
    {
        setObjectName(QStringLiteral("dlgProgress"));
        setWindowTitle(title);
        setWindowModality(Qt::ApplicationModal);
        auto *label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("lblProgress"));
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("prgProgress"));
        m_bar->setRange(0, 0);
        m_bar->setAccessibleName(text);
        label->setBuddy(m_bar);
        m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
        m_cancel->setObjectName(QStringLiteral("cmdCancel"));
        connect(m_cancel, &QPushButton::clicked, this, &ProgressDialog::reject);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(label);
        layout->addWidget(m_bar);
        layout->addWidget(m_cancel, 0, Qt::AlignRight);
        setMinimumWidth(360);
        connect(&m_poll, &QTimer::timeout, this, [this] { showProgress(); });
        m_poll.start(PollInterval);
    }

    // Escape, Cancel and the window's close button all ask the work to stop.
    void reject() override
    {
        // The dialog is not closed here: it stays until the work notices the cancel and the loop
        // quits, so only the button changes to show the request was taken.
        m_control.cancel();
        m_cancel->setEnabled(false);
        m_cancel->setText(QStringLiteral("Cancelling..."));
    }

private:
    void showProgress()
    {
        const qint64 total = m_control.total();
        if (total <= 0)
            return;
        // The bar counts in thousandths so that 64-bit totals fit its int range.
        m_bar->setRange(0, 1000);
        // Example: 2,500,000,000 done of 5,000,000,000 gives 500. The result is capped at 1000 in
        // case done passes total.
        m_bar->setValue(int(std::min<qint64>(1000, m_control.done() * 1000 / total)));
    }

    app::TaskControl &m_control;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
    QTimer m_poll;
};

// Until the work ends, user input reaches only the progress window (also before it shows).
class InputBlocker : public QObject {
public:
    // The filter is application-wide and is removed in the destructor, so blocking lasts exactly
    // as long as this object's scope.
    explicit InputBlocker(QWidget *allowed) : m_allowed(allowed) { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *target, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride: {
            auto *widget = qobject_cast<QWidget *>(target);
            // A target that is not a widget is blocked as well; only the allowed window and
            // widgets inside it get input.
            return !(widget && (widget == m_allowed || m_allowed->isAncestorOf(widget)));
        }
        default:
            return false;
        }
    }

private:
    QWidget *m_allowed;
};

// Shows the progress window (after the delay) and runs the event loop until `start` has it quit.
// True when the work finished; false when it was cancelled.
bool runWithProgress(QWidget *owner, const QString &title, const QString &text, app::TaskControl &control,
                     const std::function<void(QEventLoop &)> &start, const std::exception_ptr &failure,
                     const bool &cancelled)
{
    ProgressDialog dialog(owner, title, text, control);
    InputBlocker blocker(&dialog);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    QEventLoop loop;
    // The show waits progressDelay milliseconds (a negative value counts as 0), so short work ends
    // without the window appearing; the timer is tied to the dialog's lifetime.
    QTimer::singleShot(std::max(0, app::ctx().progressDelay), &dialog, [&dialog] { dialog.show(); });
    // Called after the loop exists but before exec, so the loop's quit is connected before the
    // work can end; a quit queued early is handled once exec runs.
    start(loop);
    loop.exec();
    QGuiApplication::restoreOverrideCursor();
    dialog.hide();
    // The failure captured by the work is thrown here, on the interface thread, after the cursor
    // and dialog are put back.
    if (failure)
        std::rethrow_exception(failure);
    return !cancelled;
}

} // namespace

bool RunOffThread(QWidget *owner, const QString &title, const QString &text,
                  const std::function<void(app::TaskControl &)> &work)
{
    app::TaskControl control;
    std::exception_ptr failure;
    bool cancelled = false;
    // The worker captures control, failure and cancelled by reference; they stay alive on this
    // stack until wait returns in either path below.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work(control);
        } catch (const app::TaskCancelled &) {
            cancelled = true;
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    const auto start = [&](QEventLoop &loop) {
        // Queued because finished is emitted on the worker thread; the quit then runs on the
        // loop's own thread.
        QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        thread->start();
    };
    try {
        const bool done = runWithProgress(owner, title, text, control, start, failure, cancelled);
        // Waiting before returning keeps the QThread from being destroyed while its thread may
        // still be finishing.
        thread->wait();
        return done;
    } catch (...) {
        // The same wait on the failure path, before the exception leaves and the unique_ptr
        // deletes the thread.
        thread->wait();
        throw;
    }
}

bool RunInSlices(QWidget *owner, const QString &title, const QString &text,
                 const std::function<bool(app::TaskControl &)> &slice)
{
    app::TaskControl control;
    std::exception_ptr failure;
    bool cancelled = false;
    QTimer pump; // interval 0: runs once every pass of the event loop
    const auto start = [&](QEventLoop &loop) {
        QObject::connect(&pump, &QTimer::timeout, &loop, [&] {
            try {
                // Checked before each slice, so a Cancel from the dialog stops the work between
                // slices, never in the middle of one.
                control.checkCancel();
                // False means more remains: the slice will run again on the next pass of the loop.
                if (!slice(control))
                    return;
            } catch (const app::TaskCancelled &) {
                cancelled = true;
            } catch (...) {
                failure = std::current_exception();
            }
            // Reached on completion, cancel or failure; stopping the pump first keeps it from
            // calling the slice once more.
            pump.stop();
            loop.quit();
        });
        pump.start(0);
    };
    return runWithProgress(owner, title, text, control, start, failure, cancelled);
}

} // namespace snv::ui
