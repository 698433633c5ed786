// Program entry: the application title, the program folder, the dialog seam and the splash.
#pragma once

namespace snv::startup {

class SplashWindow;

// Sets up the run and shows the splash window (not modal); returns it.
SplashWindow *startProgram();

} // namespace snv::startup
