// Window placement kept in the settings store under "Dialog\D<number>": "Left" and "Top", plus
// "Width", "Height" and "WindowState" for resizable windows. Written once for every window. The
// values are the window's inner rectangle (without the window manager's frame), saved and
// restored alike so that a window reopens exactly where it was; the whole frame is kept on screen.
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

class QWidget;

namespace snv::ui {

enum class Placement { Position, PositionAndSize };

// Restores the placement whenever `window` is shown and saves it when it is hidden or closed
// (and, with PositionAndSize, whenever it is resized in the normal state).
void installWindowPlacement(QWidget *window, int dialogNumber, Placement placement);

// The same steps for windows that drive them themselves. Failures of the store are ignored:
// a window always opens, at worst where it was designed to.
void restoreWindowPlacement(QWidget *window, int dialogNumber, Placement placement);
void saveWindowPlacement(QWidget *window, int dialogNumber, Placement placement);

// For windows that keep no place: each time `window` is shown it is kept off the main toolbar.
void openClearOfToolbar(QWidget *window);

// "Dialog\D20" for 20.
QString placementSection(int dialogNumber);

// Where a window goes so that all of it can be seen: `client` is its inner rectangle and `frame`
// what the window manager adds around it. Unchanged when the whole frame lies on one of `screens`;
// else moved (and made smaller when it does not fit) inside the screen it overlaps most, the
// nearest when it overlaps none. Returns the inner rectangle.
QRect placeOnScreen(const QRect &client, const QMargins &frame, const QList<QRect> &screens);

// Frames for `count` windows opened together for the first time: side by side inside `screen`
// beside `taken` (the main toolbar's frame, in the larger band below or above it), none
// overlapping another or `taken`. The first, the
// largest, takes the left part; the others share the right column.
QList<QRect> tiledFrames(const QRect &screen, const QRect &taken, int count);

// Where a window opened for the first time goes: `frame` as it is, unless it covers `taken` (the
// main toolbar's frame); then moved into the larger band of `screen` below or above `taken`,
// keeping its left edge where it can.
QRect clearOf(const QRect &frame, const QRect &taken, const QRect &screen);

// The frame the window manager adds around `window`; while it has not told it (until the window
// is first on screen), room for a title bar.
QMargins frameMargins(const QWidget *window);
// Resizes `window` to `size`, or less where its screen is smaller.
void resizeToFit(QWidget *window, const QSize &size);
// Gives `window` the outer frame `frame` (so its inner rectangle is `frame` less frameMargins).
void setFrameGeometry(QWidget *window, const QRect &frame);
// True when a place for window `dialogNumber` has been stored.
bool hasStoredPlacement(int dialogNumber);

} // namespace snv::ui
