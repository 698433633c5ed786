// Prints how long Snapvale takes from process start until its main window is up on a data set
// of 100,000 cards, less the splash window's fixed hand-over delay.
#include "benchdataset.h"

#include "app/appcontext.h"
#include "app/settings.h"
#include "startup/splashwindow.h"
#include "startup/startup.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <unistd.h>

using namespace snv;

namespace {

// Seconds since this process started, from the kernel's own records.
double secondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat")), uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 counted after the name
    const double upSeconds = uptime.readAll().split(' ').value(0).toDouble();
    return upSeconds - startTicks / double(sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char **argv)
{
    const double atMain = secondsSinceProcessStart();
    QApplication app(argc, argv);
    bench::BenchDataSet set;
    set.create(100000);
    app::SaveSetting(QStringLiteral("Snapvale"), QStringLiteral("General\\Data Set"), QStringLiteral("Data Path"),
                     set.folder());
    // The preparation above is not part of a start: it is taken off the figure.
    QElapsedTimer sinceStart;
    sinceStart.start();

    auto *splash = startup::startProgram();
    double shownAt = -1;
    QObject::connect(splash, &startup::SplashWindow::mainWindowShown, &app, [&](shell::MainWindow *main) {
        shownAt = double(sinceStart.nsecsElapsed()) / 1e9;
        main->close();
    });
    app.exec();
    const double startMs = (atMain + shownAt) * 1000.0;
    const double beyondDelay = startMs - startup::SplashWindow::HandOverDelayMs;
    std::printf("start-up on 100,000 cards: %.0f ms from process start to the main window with its tools "
                "(%.0f ms before main), %.0f ms beyond the %d ms splash delay (goal: under 300 ms)\n",
                startMs, atMain * 1000.0, beyondDelay, startup::SplashWindow::HandOverDelayMs);
    return 0;
}
