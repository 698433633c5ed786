#include "splashwindow.h"

#include "app/appcontext.h"
#include "app/filehelpers.h"
#include "app/settings.h"
#include "datasetdialog.h"
#include "data/dataset.h"
#include "shell/datasetopening.h"
#include "data/reportfailures.h"
#include "shell/aboutbox.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace snv::startup {

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_version(new QLabel(this)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgSnapvale"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(96, 96));
    picture->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(QStringLiteral("<h1>%1</h1>").arg(app::ctx().appTitle), this);
    title->setAlignment(Qt::AlignCenter);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    m_version->setAlignment(Qt::AlignRight);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(title);
    layout->addWidget(m_version);
    resize(420, 260);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &SplashWindow::handOver);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void SplashWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        QTimer::singleShot(0, this, &SplashWindow::activate);
    }
}

// A first start needs no choice: the data set goes into the user's data folder. Only when that
// folder cannot be made or written does the data-set dialog ask.
static bool startFirstDataSet()
{
    if (!QDir().mkpath(app::ctx().dataPath))
        return false;
    return CreateAndOpenDataSet();
}

void SplashWindow::activate()
{
    m_activated = true;
    app::AppContext &app = app::ctx();
    app.dataPath.clear();
    // An unreadable setting counts as none: the data-set dialog then asks. A settings file that
    // cannot be used at all (a folder, a damaged file) would fail every later step the same way:
    // it is told once, and the program ends.
    bool settingsUsable = true;
    data::ReportFailures(QStringLiteral("Snapvale, Loading."), [&app, &settingsUsable] {
        try {
            app.dataPath =
                app::GetSetting(app.appTitle, QStringLiteral("General\\Data Set"), QStringLiteral("Data Path"));
        } catch (const app::SettingsError &e) {
            settingsUsable = e.setupProblem().isEmpty();
            throw;
        }
    });
    if (!settingsUsable) {
        app::EndProgram(1);
        return;
    }
    const bool firstUse = app.dataPath.isEmpty();
    if (firstUse) // an installed program folder is not writable: first use looks in the user's data folder
        app.dataPath = app::UserDataFolder();
    app.dataPath = app::WithTrailingSeparator(app.dataPath);
    if (!shell::OpenDataSet(true) && !(firstUse && !app.ending && startFirstDataSet())) {
        if (app.ending)
            return;
        DataSetDialog dialog;
        dialog.UserInfo(firstUse);
        if (dialog.exec() != QDialog::Accepted)
            return; // the dialog has ended the program
    }
    m_timer->start(HandOverDelayMs);
    m_version->setText(shell::versionText());
}

void SplashWindow::handOver()
{
    shell::MainWindow *main = nullptr;
    bool opened = false;
    const bool started = data::ReportFailures(QStringLiteral("Snapvale, Loading."), [&] {
        main = new shell::MainWindow;
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->show();
        close();
        QApplication::restoreOverrideCursor();
        opened = main->openAfterStart();
    });
    if (!started || !opened) {
        // No supervisor password (or a main window that could not start): end at once, writing
        // nothing, and tell whoever started the program that it did not start.
        if (app::ctx().dataSet)
            app::ctx().dataSet->close();
        app::EndProgram(1);
        return;
    }
    Q_EMIT mainWindowShown(main);
}

} // namespace snv::startup
