/*
 * Builds the About dialog: the application title, a version line made from the build's version
 * string, a description, a disclaimer, an OK button that closes the dialog and a button that
 * starts a system information tool. The dialog deletes itself on close, so a caller should not
 * keep a pointer to it once it is closed.
 */
#include "aboutbox.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>
#include <QVersionNumber>

namespace snv::shell {

QString versionText()
{
    const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(SNV_VERSION_STRING));
    return QStringLiteral("Version %1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

AboutBox::AboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    ui::openClearOfToolbar(this);
    // With this attribute, the close() that OK triggers below also frees the dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About ") + app::ctx().appTitle);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(48, 48));
    auto *title = new QLabel(QStringLiteral("<b>%1</b>").arg(app::ctx().appTitle), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    auto *version = new QLabel(versionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto *description =
        new QLabel(QStringLiteral("Photo Album & Image Management Software. Plus Tools") + QLatin1Char('\n')
                       + QStringLiteral("Image Explorer with Internal Imaging System.") + QLatin1Char('\n')
                       + QStringLiteral("QRN as Multi Level Notes Binder and more."),
                   this);
    description->setObjectName(QStringLiteral("lblDescription"));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto *disclaimer = new QLabel(QStringLiteral("Warning: this program is free software, given without any warranty. "
                                                 "Keep copies of your photographs and of your data set."),
                                  this);
    disclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    disclaimer->setWordWrap(true);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *sysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    // StartSysInfo is static, so the slot runs without an AboutBox, and clicked's bool argument is
    // dropped.
    connect(sysInfo, &QPushButton::clicked, this, &AboutBox::StartSysInfo);

    auto *text = new QVBoxLayout;
    // The casts give the braced list a single element type, QWidget *, which the range for needs
    // in order to deduce it.
    for (QWidget *w :
         {static_cast<QWidget *>(title), static_cast<QWidget *>(version), static_cast<QWidget *>(description)})
        text->addWidget(w);
    auto *top = new QHBoxLayout;
    top->addWidget(logo, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(sysInfo);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addWidget(disclaimer);
    layout->addLayout(buttons);
    ui::installHelpKey(this, ui::helpcontext::About);
}

void AboutBox::StartSysInfo()
{
    // The desktop's own system information tools, in order of preference.
    for (const QString &tool : {QStringLiteral("gnome-system-monitor"), QStringLiteral("plasma-systemmonitor"),
                                QStringLiteral("xfce4-taskmanager"), QStringLiteral("hardinfo")}) {
        // findExecutable searches the PATH and returns an empty string when the tool is absent. A
        // tool that is found but fails to start is passed over for the next one, and the first
        // tool that starts ends the search. The message below is shown only when none starts.
        const QString path = QStandardPaths::findExecutable(tool);
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return;
    }
    app::dialogs().message({app::ctx().appTitle,
                            QStringLiteral("System Information Is Unavailable At This Time"),
                            app::Icon::None,
                            app::Buttons::Ok,
                            {}});
}

} // namespace snv::shell
