#include "compactwindow.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "ui/busycursor.h"
#include "ui/helpwindow.h"
#include "ui/windowregistry.h"
#include "components/toolwindow.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"
#include "data/compaction.h"
#include "datasetopening.h"
#include "data/dataset.h"
#include "data/reportfailures.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QFutureWatcher>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <variant>

namespace snv::shell {

CompactWindow::CompactWindow(QWidget *owner, std::function<void()> closeComponents)
    : QDialog(owner), m_closeComponents(std::move(closeComponents))
{
    setObjectName(QStringLiteral("frmCompactData"));
    openClearOfToolbar(this);
    setWindowTitle(QStringLiteral("Compact and Repair"));
    setModal(true);
    auto *animation = new QProgressBar(this); // a busy indicator in place of the animation
    animation->setObjectName(QStringLiteral("Picture1"));
    animation->setRange(0, 0);
    animation->setTextVisible(false);
    animation->setAccessibleName(QStringLiteral("Compacting"));
    auto *note = new QLabel(QStringLiteral("Compacting and Repairing data files, this might take sometime."), this);
    note->setObjectName(QStringLiteral("Label1"));
    note->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(animation);
    layout->addWidget(note);
    installHelpKey(this, helpcontext::Compaction);
}

void CompactWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_started) {
        m_started = true;
        QTimer::singleShot(0, this, [this] {
            run();
            accept();
        });
    }
}

bool CompactWindow::closeOtherWindows()
{
    for (QWidget *w : WindowsLastOpenedFirst()) {
        if (w == this || w == parentWidget() || qobject_cast<ToolWindow *>(w) || qobject_cast<HelpWindow *>(w))
            continue;
        const QString name = w->objectName();
        if (!w->close())
            return false; // a card with unsaved changes that the user keeps
        m_closed << name;
    }
    return true;
}

static qint64 dataSetFileSize() { return QFileInfo(ctx().dataPath + data::DataSetFileName).size(); }

void CompactWindow::reportRepair(const QStringList &damagedTables)
{
    if (damagedTables.isEmpty())
        return;
    inform(QStringLiteral("Compact and Repair"),
           QStringLiteral("Snapvale data file was damaged and has been repaired.") + QLatin1Char('\r')
               + QStringLiteral("Records that could not be read are missing from: ") + damagedTables.join(QStringLiteral(", "))
               + QLatin1Char('.'),
           Icon::Warning);
}

void CompactWindow::run()
{
    BusyCursor busy;
    try {
        if (m_closeComponents)
            m_closeComponents();
        if (!closeOtherWindows())
            return;
        if (ctx().dataSet)
            ctx().dataSet->close(); // connections belong to this thread: close them here
        ctx().dataSet.reset();
        const qint64 before = dataSetFileSize();
        // The file work runs beside the event loop so that this window stays alive. Its failure,
        // of whatever kind, comes back to this thread as it was thrown.
        QStringList repaired; // tables a repair had to leave rows out of
        QFutureWatcher<std::exception_ptr> watcher;
        QEventLoop loop;
        connect(&watcher, &QFutureWatcher<std::exception_ptr>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(QtConcurrent::run([&repaired]() -> std::exception_ptr {
            try {
                repaired = data::CompactDataSetFile();
                return nullptr;
            } catch (...) {
                return std::current_exception();
            }
        }));
        if (!watcher.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (const std::exception_ptr failure = watcher.result())
            std::rethrow_exception(failure);
        reportRepair(repaired);
        const QLocale locale;
        inform(QStringLiteral("Compact and Repair"),
               QStringLiteral("Compacting and repairing finished.\n%1: %2 before, %3 after.")
                   .arg(data::DataSetFileName, locale.formattedDataSize(before, 1, QLocale::DataSizeTraditionalFormat),
                        locale.formattedDataSize(dataSetFileSize(), 1, QLocale::DataSizeTraditionalFormat)));
    } catch (...) {
        data::ReportCurrentFailure(QStringLiteral("Compact data file."));
    }
    if (!ctx().dataSet)
        OpenDataSet(false);
}

} // namespace snv::shell
