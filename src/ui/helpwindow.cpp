/*
 * A top-level help viewer: the constructor builds a text browser under a row of Contents, Back and
 * Forward buttons, and showPage turns a help-relative page name into a local file URL for that
 * browser. Back and Forward follow the browser's own history signals, so each is enabled only
 * while there is somewhere to go, while Contents hands off to ShowHelpContents instead of
 * navigating in this window.
 */
#include "helpwindow.h"

#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace snv {

namespace {
QPushButton *toolButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Not auto-default, so none of these buttons becomes the one that Enter presses.
    button->setAutoDefault(false);
    return button;
}
} // namespace

HelpWindow::HelpWindow(const QString &folder) : m_folder(folder)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(tr("Snapvale Help"));
    // The window frees itself when closed, so a pointer to it must not be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    resizeToFit(this, QSize(720, 560));
    installHelpKey(this, helpcontext::HelpWindow);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("txtHelp"));
    m_browser->setAccessibleName(tr("Help page"));
    m_browser->setOpenExternalLinks(true);

    auto *contents = toolButton(QStringLiteral("cmdContents"), tr("&Contents"), this);
    auto *back = toolButton(QStringLiteral("cmdBack"), tr("&Back"), this);
    auto *forward = toolButton(QStringLiteral("cmdForward"), tr("&Forward"), this);
    connect(contents, &QPushButton::clicked, this, [] { ShowHelpContents(); });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    // A new browser has no history, and the availability signals report only changes, so both
    // start disabled.
    back->setEnabled(false);
    forward->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
}

void HelpWindow::showPage(const QString &page)
{
    // The folder is joined to the page as it stands, so it must end with a separator. Example:
    // folder "/help/" and page "cards.htm#edit" give the file /help/cards.htm with the fragment
    // "edit".
    QUrl url = QUrl::fromLocalFile(m_folder + page.section(QLatin1Char('#'), 0, 0));
    if (page.contains(QLatin1Char('#')))
        url.setFragment(page.section(QLatin1Char('#'), 1), QUrl::DecodedMode);
    m_browser->setSource(url);
}

} // namespace snv
