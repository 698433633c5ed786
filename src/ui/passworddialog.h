// The password prompt: one masked entry to verify a password, or two that must match to set a
// new one (OK stays disabled until they do).
#pragma once

#include "app/dialogs.h"

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;

namespace snv::ui {

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    PasswordDialog(const app::PasswordRequest &request, QWidget *parent = nullptr);
    QString password() const;

private:
    void updateOkButton();

    app::PasswordMode m_mode;
    QLineEdit *m_password;
    QLineEdit *m_confirm = nullptr;
    QDialogButtonBox *m_buttons;
};

} // namespace snv::ui
