/*
 * Builds tool tips that end with the action's shortcut, and keeps the tip without the key in a
 * dynamic property. Tips can then be rebuilt when shortcuts change without adding the key twice.
 */
#include "shortcuttips.h"

#include <QAction>
#include <QWidget>

namespace snv::ui {

namespace {
const char *const BaseTip = "baseToolTip";
}

QString TipWithShortcut(const QString &tip, const QKeySequence &key)
{
    if (key.isEmpty())
        return tip;
    return tip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

void SetToolTipWithShortcut(QAction *action, const QString &tip)
{
    // An empty tip falls back to the action's text with every & removed. Example: "&Print" becomes
    // "Print".
    const QString base = tip.isEmpty() ? QString(action->text()).remove(QLatin1Char('&')) : tip;
    action->setProperty(BaseTip, base);
    action->setToolTip(TipWithShortcut(base, action->shortcut()));
}

QString ToolTipWithoutShortcut(const QAction *action)
{
    const QVariant base = action->property(BaseTip);
    return base.isValid() ? base.toString() : action->toolTip();
}

void NameShortcutsInToolTips(QWidget *window)
{
    for (QAction *action : window->findChildren<QAction *>()) {
        // Actions without a shortcut keep their tool tip as it is.
        if (!action->shortcut().isEmpty())
            SetToolTipWithShortcut(action, ToolTipWithoutShortcut(action));
    }
}

} // namespace snv::ui
