/*
 * Sets the application title, finds the program folder unless already set, installs the Qt
 * dialogs, then shows and returns a parentless splash window.
 */
#include "startup.h"

#include "app/appcontext.h"
#include "ui/qtdialogs.h"
#include "splashwindow.h"

#include <QApplication>

namespace snv::startup {

SplashWindow *startProgram()
{
    ctx().appTitle = QStringLiteral("Snapvale");
    if (ctx().programFolder.isEmpty())
        ctx().programFolder = locateProgramFolder();
    installQtDialogs();
    auto *splash = new SplashWindow;
    splash->show();
    return splash;
}

} // namespace snv::startup
