#include "compactwindow.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "app/errorreport.h"
#include "ui/busycursor.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "data/compaction.h"
#include "data/dataset.h"
#include "data/engine/engineerror.h"

#include <QApplication>
#include <QEventLoop>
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

void CompactWindow::closeOtherWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w != this && w != parentWidget() && w->isVisible())
            w->close();
}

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
        closeOtherWindows();
        if (ctx().dataSet)
            ctx().dataSet->close(); // connections belong to this thread: close them here
        ctx().dataSet.reset();
        // The file work runs beside the event loop so that this window stays alive.
        using Outcome = std::variant<QStringList, data::EngineError>;
        QFutureWatcher<Outcome> watcher;
        QEventLoop loop;
        connect(&watcher, &QFutureWatcher<Outcome>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(QtConcurrent::run([]() -> Outcome {
            try {
                return data::CompactDataSetFile();
            } catch (const data::EngineError &e) {
                return e;
            }
        }));
        if (!watcher.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        const Outcome outcome = watcher.result();
        if (const auto *failure = std::get_if<data::EngineError>(&outcome))
            throw *failure;
        reportRepair(std::get<QStringList>(outcome));
    } catch (const data::EngineError &e) {
        ErrorReport(QStringLiteral("Compact data file."), e.number(), e.description());
    }
    data::OpenDataSet(false);
}

} // namespace snv::shell
