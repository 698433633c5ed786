// Tool tips that name the key of their command: "Print Image (Ctrl+P)", so the keys can be
// learnt where the buttons are.
#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QWidget;

namespace snv::ui {

// `tip` followed by the key in the platform's words, or `tip` alone when there is no key.
QString TipWithShortcut(const QString &tip, const QKeySequence &key);
// Gives `action` the tool tip `tip` (its text when empty) with its shortcut.
void SetToolTipWithShortcut(QAction *action, const QString &tip = {});
// The tool tip last given through SetToolTipWithShortcut, without the key (else the tool tip).
QString ToolTipWithoutShortcut(const QAction *action);
// Every action of `window` that has a shortcut names it in its tool tip. Safe to call again.
void NameShortcutsInToolTips(QWidget *window);

} // namespace snv::ui
