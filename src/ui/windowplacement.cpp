#include "windowplacement.h"

#include "app/appcontext.h"
#include "app/settings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

namespace snv::ui {

namespace {

// Window states as they are stored: 0 normal, 1 minimised, 2 maximised.
constexpr int StateNormal = 0;
constexpr int StateMinimized = 1;
constexpr int StateMaximized = 2;

// Reads one number with `current` as the default; a value that is not a number keeps `current`.
int readNumber(const QString &section, const QString &key, int current)
{
    bool ok = false;
    const double value = app::GetSetting(app::ctx().appTitle, section, key, QString::number(current)).toDouble(&ok);
    return ok && std::isfinite(value) && std::abs(value) < 1e7 ? int(std::lround(value)) : current;
}

void writeNumber(const QString &section, const QString &key, int value)
{
    app::SaveSetting(app::ctx().appTitle, section, key, QString::number(value));
}

int storedState(const QWidget *window)
{
    if (window->isMaximized())
        return StateMaximized;
    return window->isMinimized() ? StateMinimized : StateNormal;
}

QList<QRect> availableScreens()
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    return screens;
}

struct Stored {
    QPoint topLeft;
    QSize size;
    int state = StateNormal;
    bool placed = false; // a place was stored
};

// Every key is read before anything moves, so that no value is read after being overwritten.
Stored read(const QWidget *window, const QString &section, Placement placement)
{
    const QRect client = window->geometry();
    Stored stored{{readNumber(section, QStringLiteral("Left"), client.x()),
                   readNumber(section, QStringLiteral("Top"), client.y())},
                  client.size(),
                  storedState(window),
                  !app::GetSetting(app::ctx().appTitle, section, QStringLiteral("Left")).isEmpty()};
    if (placement == Placement::PositionAndSize) {
        stored.size = QSize(readNumber(section, QStringLiteral("Width"), client.width()),
                            readNumber(section, QStringLiteral("Height"), client.height()));
        stored.state = readNumber(section, QStringLiteral("WindowState"), stored.state);
    }
    return stored;
}

// A window never placed is kept off the main toolbar, which has no taskbar entry to get it back
// by. One without a parent would be put wherever the window system likes, so it is placed too.
void keepClearOfToolbar(QWidget *window)
{
    const auto *toolbar = qobject_cast<const QWidget *>(app::ctx().mainToolbar.data());
    if (!toolbar || toolbar == window || !toolbar->isVisible() || !window->screen())
        return;
    const QMargins margins = frameMargins(window);
    QRect frame = window->geometry().marginsAdded(margins);
    const QRect taken = toolbar->frameGeometry();
    if (!window->parentWidget() && !window->testAttribute(Qt::WA_Moved))
        frame.moveTopLeft(taken.bottomLeft()); // covers it on purpose, so that it is moved below
    const QRect placed = clearOf(frame, taken, window->screen()->availableGeometry());
    if (placed != frame)
        window->setGeometry(placed.marginsRemoved(margins));
}

void restore(QWidget *window, const QString &section, Placement placement)
{
    const Stored stored = read(window, section, placement);
    const QSize size = stored.size.isValid() && !stored.size.isEmpty() ? stored.size : window->size();
    // Left where the window system would put it unless a place was stored or asked for; either
    // way no larger than the screen.
    if (stored.placed || window->testAttribute(Qt::WA_Moved)) {
        window->setGeometry(placeOnScreen(QRect(stored.topLeft, size), frameMargins(window), availableScreens()));
    } else {
        resizeToFit(window, size);
        keepClearOfToolbar(window);
    }
    if (stored.state == StateMaximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void save(const QWidget *window, const QString &section, Placement placement)
{
    // A maximised or minimised window keeps the place it will return to.
    const bool normal = storedState(window) == StateNormal;
    const QRect client = normal ? window->geometry() : window->normalGeometry();
    writeNumber(section, QStringLiteral("Left"), client.x());
    writeNumber(section, QStringLiteral("Top"), client.y());
    if (placement == Placement::Position)
        return;
    writeNumber(section, QStringLiteral("Width"), client.width());
    writeNumber(section, QStringLiteral("Height"), client.height());
    writeNumber(section, QStringLiteral("WindowState"), storedState(window));
}

// Orders screens for a window that is off all of them: most overlap first, then least distance.
std::pair<qint64, qint64> closeness(const QRect &screen, const QRect &frame)
{
    const QRect overlap = screen.intersected(frame);
    const QPoint apart = frame.center()
        - QPoint(std::clamp(frame.center().x(), screen.left(), screen.right()),
                 std::clamp(frame.center().y(), screen.top(), screen.bottom()));
    return {-qint64(overlap.width()) * overlap.height(), qint64(apart.manhattanLength())};
}

class ToolbarClearance : public QObject {
public:
    explicit ToolbarClearance(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            keepClearOfToolbar(static_cast<QWidget *>(watched));
        return false;
    }
};

class PlacementKeeper : public QObject {
public:
    PlacementKeeper(QWidget *window, int dialogNumber, Placement placement)
        : QObject(window), m_window(window), m_number(dialogNumber), m_placement(placement)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->spontaneous() || m_restoring)
            return false;
        if (event->type() == QEvent::Show) {
            m_restoring = true; // the restore's own resize must not save half-applied values
            restoreWindowPlacement(m_window, m_number, m_placement);
            m_restoring = false;
        } else if (event->type() == QEvent::Hide || (event->type() == QEvent::Resize && resizedWhileShownNormal()))
            saveWindowPlacement(m_window, m_number, m_placement);
        return false;
    }

private:
    bool resizedWhileShownNormal() const
    {
        return m_placement == Placement::PositionAndSize && m_window->isVisible()
            && storedState(m_window) == StateNormal;
    }

    QWidget *m_window;
    int m_number;
    Placement m_placement;
    bool m_restoring = false;
};

} // namespace

void openClearOfToolbar(QWidget *window)
{
    new ToolbarClearance(window);
}

QString placementSection(int dialogNumber)
{
    return QStringLiteral("Dialog\\D%1").arg(dialogNumber);
}

void installWindowPlacement(QWidget *window, int dialogNumber, Placement placement)
{
    new PlacementKeeper(window, dialogNumber, placement);
}

void restoreWindowPlacement(QWidget *window, int dialogNumber, Placement placement)
{
    try {
        restore(window, placementSection(dialogNumber), placement);
    } catch (const app::SettingsError &) {}
}

void saveWindowPlacement(QWidget *window, int dialogNumber, Placement placement)
{
    try {
        save(window, placementSection(dialogNumber), placement);
    } catch (const app::SettingsError &) {}
}

QRect placeOnScreen(const QRect &client, const QMargins &frame, const QList<QRect> &screens)
{
    const QRect outer = client.marginsAdded(frame);
    if (screens.isEmpty()
        || std::any_of(screens.cbegin(), screens.cend(), [&](const QRect &s) { return s.contains(outer); }))
        return client;
    const QRect target = *std::min_element(screens.cbegin(), screens.cend(), [&](const QRect &a, const QRect &b) {
        return closeness(a, outer) < closeness(b, outer);
    });
    const QSize size = outer.size().boundedTo(target.size());
    const int x = std::clamp(outer.left(), target.left(), target.right() + 1 - size.width());
    const int y = std::clamp(outer.top(), target.top(), target.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size).marginsRemoved(frame);
}

QList<QRect> tiledFrames(const QRect &screen, const QRect &taken, int count)
{
    // A gap between the frames takes up what a guessed frame (the window manager tells the real
    // one only once a window is on screen) may be off by.
    constexpr int Gap = 8;
    QList<QRect> frames;
    if (count <= 0)
        return frames;
    // The larger of the bands above and below the taken part.
    QRect area = screen;
    if (taken.intersects(screen)) {
        const int above = taken.top() - screen.top();
        const int below = screen.bottom() - taken.bottom();
        if (below >= above)
            area.setTop(taken.bottom() + 1 + Gap);
        else
            area.setBottom(taken.top() - 1 - Gap);
    }
    if (count == 1)
        return {QRect(area.topLeft(), QSize(area.width() * 3 / 5, area.height()))};
    const int leftWidth = area.width() * 11 / 20;
    frames << QRect(area.topLeft(), QSize(leftWidth - Gap, area.height()));
    const int others = count - 1;
    for (int i = 0; i < others; ++i) {
        const int top = area.top() + area.height() * i / others;
        const int bottom = area.top() + area.height() * (i + 1) / others - (i + 1 < others ? Gap : 0);
        frames << QRect(area.left() + leftWidth, top, area.width() - leftWidth, bottom - top);
    }
    return frames;
}

QRect clearOf(const QRect &frame, const QRect &taken, const QRect &screen)
{
    constexpr int Gap = 8;
    if (!frame.intersects(taken))
        return frame;
    const int above = taken.top() - screen.top();
    const int below = screen.bottom() - taken.bottom();
    QRect placed = frame;
    if (below >= above)
        placed.moveTop(taken.bottom() + 1 + Gap);
    else
        placed.moveBottom(taken.top() - 1 - Gap);
    const int x =
        std::clamp(placed.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - placed.width()));
    placed.moveLeft(x);
    // A window taller than the band is made shorter rather than pushed off the screen.
    placed.setTop(std::max(placed.top(), screen.top()));
    placed.setBottom(std::min(placed.bottom(), screen.bottom()));
    return placed;
}

QMargins frameMargins(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins told(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    if (!told.isNull() || (window->windowFlags() & Qt::FramelessWindowHint))
        return told;
    return QMargins(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
}

void resizeToFit(QWidget *window, const QSize &size)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    window->resize(screen ? size.boundedTo(screen->availableGeometry().marginsRemoved(frameMargins(window)).size())
                          : size);
}

void setFrameGeometry(QWidget *window, const QRect &frame)
{
    window->setGeometry(frame.marginsRemoved(frameMargins(window)));
}

bool hasStoredPlacement(int dialogNumber)
{
    try {
        return !app::GetSetting(app::ctx().appTitle, placementSection(dialogNumber), QStringLiteral("Left")).isEmpty();
    } catch (const app::SettingsError &) {
        return false;
    }
}

} // namespace snv::ui
