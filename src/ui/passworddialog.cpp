/*
 * Builds the password prompt from a PasswordRequest: an optional wrapped prompt, one masked entry,
 * and in NewPassword mode a second entry; edits to either entry re-run updateOkButton. OK and
 * Cancel map to accept and reject, and the caller reads password() after exec.
 */
#include "passworddialog.h"

#include "qtdialogs.h"
#include "ui/help.h"
#include "ui/helpcontext.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace snv::ui {

namespace {
QLineEdit *maskedEntry(const QString &name, const QString &accessibleName, QWidget *parent)
{
    auto *entry = new QLineEdit(parent);
    entry->setObjectName(name);
    entry->setEchoMode(QLineEdit::Password);
    entry->setAccessibleName(accessibleName);
    return entry;
}
} // namespace

PasswordDialog::PasswordDialog(const app::PasswordRequest &request, QWidget *parent)
    : QDialog(parent), m_mode(request.mode)
{
    setObjectName(QStringLiteral("dlgPassword"));
    setWindowTitle(request.title);
    installHelpKey(this, helpcontext::ContentPassword); // the supervisor password is the only one asked for
    auto *form = new QFormLayout(this);
    if (!request.prompt.isEmpty()) {
        // Line ends are turned into plain LF so that a prompt written with CR LF or CR breaks
        // lines in the label.
        auto *prompt = new QLabel(WithPlainLineEnds(request.prompt), this);
        prompt->setObjectName(QStringLiteral("lblPrompt"));
        prompt->setWordWrap(true);
        form->addRow(prompt);
    }
    m_password = maskedEntry(QStringLiteral("txtPassword"), tr("Password"), this);
    form->addRow(tr("&Password:"), m_password);
    if (m_mode == app::PasswordMode::NewPassword) {
        m_confirm = maskedEntry(QStringLiteral("txtConfirm"), tr("Confirm password"), this);
        form->addRow(tr("&Confirm:"), m_confirm);
        connect(m_password, &QLineEdit::textChanged, this, &PasswordDialog::updateOkButton);
        connect(m_confirm, &QLineEdit::textChanged, this, &PasswordDialog::updateOkButton);
    }
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(m_buttons);
    // Run once here so that in NewPassword mode OK starts disabled, since both entries are empty.
    updateOkButton();
}

QString PasswordDialog::password() const
{
    // Only the first entry is returned; the confirmation matters only through whether OK is
    // enabled.
    return m_password->text();
}

// A new password must be typed twice alike; an empty one is refused so that protection can
// never be left on without a password.
void PasswordDialog::updateOkButton()
{
    // In Verify mode m_confirm is null, and the short-circuit keeps it from being read.
    const bool ok = m_mode == app::PasswordMode::Verify
        || (!m_password->text().isEmpty() && m_password->text() == m_confirm->text());
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

} // namespace snv::ui
