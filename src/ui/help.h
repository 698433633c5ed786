// Help: pages shipped in the program folder's help/ folder, shown in the help window at the page
// that help/topics.ini gives for a window's context number (see helpcontext.h).
#pragma once

#include <QString>

class QWidget;

namespace snv::ui {

// Opens the help window at the topic of `contextId`; an unknown number opens the contents.
void ShowHelpTopic(int contextId);
// Opens the help window at its contents page.
void ShowHelpContents();
// F1 in `window` (or any of its controls) opens the topic of `contextId`.
void installHelpKey(QWidget *window, int contextId);
// The topic F1 opens in `window` from now on, and the one it opens now (0 when it has none).
void SetHelpContext(QWidget *window, int contextId);
int HelpContextOf(const QWidget *window);

// The help folder (ends with '/') and the page, relative to it, for a context number.
QString helpFolder();
QString helpPageFor(int contextId);

} // namespace snv::ui
