// Common ground of the tool windows.
#include "toolwindow.h"

#include "app/settings.h"
#include "ui/help.h"
#include "ui/shortcuttips.h"
#include "ui/windowplacement.h"

namespace snv::components {

// The caption is built before any application title is set, so until setAppTitle it shows the tool
// name alone.
ToolWindow::ToolWindow(const QString &objectName, const QString &toolName, int placementNumber, int helpContext,
                       QWidget *parent)
    : QWidget(parent, Qt::Window), m_toolName(toolName), m_placementNumber(placementNumber)
{
    setObjectName(objectName);
    updateCaption();
    ui::installWindowPlacement(this, placementNumber, ui::Placement::PositionAndSize);
    ui::installHelpKey(this, helpContext);
}

void ToolWindow::setAppTitle(const QString &title)
{
    m_appTitle = title;
    updateCaption();
}

void ToolWindow::showEvent(QShowEvent *event)
{
    ui::NameShortcutsInToolTips(this); // the tool's actions exist by now
    QWidget::showEvent(event);
}

// Clearing the minimised flag first is needed because show on a minimised window leaves it
// minimised; raise and activateWindow then bring it in front of other windows.
void ToolWindow::show()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    QWidget::show();
    raise();
    activateWindow();
}

// Settings are keyed by the application title, so an empty title yields an empty folder rather
// than a lookup. A store that cannot be read also yields an empty folder.
QString ToolWindow::lastFolder() const
{
    try {
        return m_appTitle.isEmpty() ? QString() : app::GetSetting(m_appTitle, QStringLiteral("Folders"), objectName());
    } catch (const app::SettingsError &) {
        return {};
    }
}

// Empty folders are never written, so a kept folder is not overwritten with nothing.
void ToolWindow::keepLastFolder(const QString &folder)
{
    try {
        if (!m_appTitle.isEmpty() && !folder.isEmpty())
            app::SaveSetting(m_appTitle, QStringLiteral("Folders"), objectName(), folder);
    } catch (const app::SettingsError &) {
        // A store that cannot be written only costs the folder at the next start.
    }
}

void ToolWindow::setCaptionDetail(const QString &detail)
{
    m_detail = detail;
    updateCaption();
}

// With the tool name "Viewer", the detail "a.jpg" and the title "App", the caption becomes "Viewer
// - a.jpg - App". An empty part drops out together with its separator.
void ToolWindow::updateCaption()
{
    QString caption = m_toolName;
    if (!m_detail.isEmpty())
        caption += QStringLiteral(" - ") + m_detail;
    if (!m_appTitle.isEmpty())
        caption += QStringLiteral(" - ") + m_appTitle;
    setWindowTitle(caption);
}

} // namespace snv::components
