// The real dialogs behind snv::dialogs(): QMessageBox, QInputDialog, QFileDialog and the
// password prompt, each parented to the active window.
#pragma once

#include "app/dialogs.h"

namespace snv {

class QtDialogs : public Dialogs {
public:
    Answer message(const MessageRequest &request) override;
    std::optional<QString> input(const InputRequest &request) override;
    std::optional<QString> chooseFile(const FileRequest &request) override;
    std::optional<QString> password(const PasswordRequest &request) override;
};

// Makes the Qt dialogs the program's default and fills ctx().isWindowLoaded (called from main).
void installQtDialogs();

} // namespace snv
