// Window placement kept in the settings store under "Dialog\D<number>": "Left" and "Top", plus
// "Width", "Height" and "WindowState" for resizable windows. Written once for every window.
#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

namespace snv {

enum class Placement { Position, PositionAndSize };

// Restores the placement whenever `window` is shown and saves it when it is hidden or closed
// (and, with PositionAndSize, whenever it is resized in the normal state).
void installWindowPlacement(QWidget *window, int dialogNumber, Placement placement);

// The same steps for windows that drive them themselves. Failures of the store are ignored:
// a window always opens, at worst where it was designed to.
void restoreWindowPlacement(QWidget *window, int dialogNumber, Placement placement);
void saveWindowPlacement(QWidget *window, int dialogNumber, Placement placement);

// "Dialog\D20" for 20.
QString placementSection(int dialogNumber);

// Where a window with the frame `frame` goes so that it can be seen: unchanged when the middle of
// its top edge is on one of `screens`, else moved inside the screen it overlaps most (the nearest
// when it overlaps none), its top-left corner winning when it is larger than that screen.
QPoint visibleTopLeft(const QRect &frame, const QList<QRect> &screens);

} // namespace snv
