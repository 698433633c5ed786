// The real dialogs behind snv::dialogs(): QMessageBox, QInputDialog, QFileDialog and the
// password prompt, each parented to the active window.
#pragma once

#include "app/dialogs.h"

class QFont;

namespace snv::ui {

class QtDialogs : public app::Dialogs {
public:
    app::Answer message(const app::MessageRequest &request) override;
    std::optional<QString> input(const app::InputRequest &request) override;
    std::optional<QString> chooseFile(const app::FileRequest &request) override;
    std::optional<QString> password(const app::PasswordRequest &request) override;
};

// The width a dialog needs for `title` in its title bar, with the bar's icon and buttons.
int TitleBarWidth(const QString &title, const QFont &font);

// Message texts keep the line ends the program's texts are written with (CR LF, or CR alone);
// a label shows each as a line break only when it is a plain LF.
QString WithPlainLineEnds(QString text);

// Makes the Qt dialogs the program's default and fills ctx().isWindowLoaded (called from main).
void installQtDialogs();

} // namespace snv::ui
