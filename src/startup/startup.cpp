/*
 * Fills the shared application context, installs the Qt dialogs and shows the splash window, which
 * the caller receives.
 */
#include "startup.h"

#include "app/appcontext.h"
#include "ui/qtdialogs.h"
#include "splashwindow.h"

#include <QApplication>

namespace snv::startup {

SplashWindow *startProgram()
{
    app::ctx().appTitle = QStringLiteral("Snapvale");
    // A folder already set is kept.
    if (app::ctx().programFolder.isEmpty())
        app::ctx().programFolder = app::locateProgramFolder();
    ui::installQtDialogs();
    auto *splash = new SplashWindow;
    splash->show();
    return splash;
}

} // namespace snv::startup
