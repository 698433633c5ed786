// The password prompt: one masked entry to verify a password, or two that must match to set a
// new one (OK stays disabled until they do).
#pragma once

#include "app/dialogs.h"

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;

namespace snv {

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    PasswordDialog(const PasswordRequest &request, QWidget *parent = nullptr);
    QString password() const;

private:
    void updateOkButton();

    PasswordMode m_mode;
    QLineEdit *m_password;
    QLineEdit *m_confirm = nullptr;
    QDialogButtonBox *m_buttons;
};

} // namespace snv
