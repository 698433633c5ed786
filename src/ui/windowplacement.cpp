#include "windowplacement.h"

#include "app/appcontext.h"
#include "app/settings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

namespace snv {

namespace {

// Window states as they are stored: 0 normal, 1 minimised, 2 maximised.
constexpr int StateNormal = 0;
constexpr int StateMinimized = 1;
constexpr int StateMaximized = 2;

// Reads one number with `current` as the default; a value that is not a number keeps `current`.
int readNumber(const QString &section, const QString &key, int current)
{
    bool ok = false;
    const double value = GetSetting(ctx().appTitle, section, key, QString::number(current)).toDouble(&ok);
    return ok && std::isfinite(value) && std::abs(value) < 1e7 ? int(std::lround(value)) : current;
}

void writeNumber(const QString &section, const QString &key, int value)
{
    SaveSetting(ctx().appTitle, section, key, QString::number(value));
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
};

// Every key is read before anything moves, so that no value is read after being overwritten.
Stored read(const QWidget *window, const QString &section, Placement placement)
{
    Stored stored{{readNumber(section, QStringLiteral("Left"), window->x()),
                   readNumber(section, QStringLiteral("Top"), window->y())},
                  window->size(), storedState(window)};
    if (placement == Placement::PositionAndSize) {
        stored.size = QSize(readNumber(section, QStringLiteral("Width"), window->width()),
                            readNumber(section, QStringLiteral("Height"), window->height()));
        stored.state = readNumber(section, QStringLiteral("WindowState"), stored.state);
    }
    return stored;
}

void restore(QWidget *window, const QString &section, Placement placement)
{
    const Stored stored = read(window, section, placement);
    if (stored.size.isValid() && !stored.size.isEmpty())
        window->resize(stored.size);
    // Left where the window system would put it unless a place was stored or asked for.
    if (stored.topLeft != window->pos() || window->testAttribute(Qt::WA_Moved))
        window->move(visibleTopLeft(QRect(stored.topLeft, window->frameGeometry().size()), availableScreens()));
    if (stored.state == StateMaximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void save(const QWidget *window, const QString &section, Placement placement)
{
    // A maximised or minimised window keeps the place it will return to.
    const bool normal = storedState(window) == StateNormal;
    const QRect frame = normal ? window->frameGeometry() : window->normalGeometry();
    writeNumber(section, QStringLiteral("Left"), frame.x());
    writeNumber(section, QStringLiteral("Top"), frame.y());
    if (placement == Placement::Position)
        return;
    const QSize size = normal ? window->size() : window->normalGeometry().size();
    writeNumber(section, QStringLiteral("Width"), size.width());
    writeNumber(section, QStringLiteral("Height"), size.height());
    writeNumber(section, QStringLiteral("WindowState"), storedState(window));
}

// Orders screens for a window that is off all of them: most overlap first, then least distance.
std::pair<qint64, qint64> closeness(const QRect &screen, const QRect &frame)
{
    const QRect overlap = screen.intersected(frame);
    const QPoint apart = frame.center() - QPoint(std::clamp(frame.center().x(), screen.left(), screen.right()),
                                                 std::clamp(frame.center().y(), screen.top(), screen.bottom()));
    return {-qint64(overlap.width()) * overlap.height(), qint64(apart.manhattanLength())};
}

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
        }
        else if (event->type() == QEvent::Hide || (event->type() == QEvent::Resize && resizedWhileShownNormal()))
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

QString placementSection(int dialogNumber) { return QStringLiteral("Dialog\\D%1").arg(dialogNumber); }

void installWindowPlacement(QWidget *window, int dialogNumber, Placement placement)
{
    new PlacementKeeper(window, dialogNumber, placement);
}

void restoreWindowPlacement(QWidget *window, int dialogNumber, Placement placement)
{
    try {
        restore(window, placementSection(dialogNumber), placement);
    } catch (const SettingsError &) {
    }
}

void saveWindowPlacement(QWidget *window, int dialogNumber, Placement placement)
{
    try {
        save(window, placementSection(dialogNumber), placement);
    } catch (const SettingsError &) {
    }
}

QPoint visibleTopLeft(const QRect &frame, const QList<QRect> &screens)
{
    const QPoint topMiddle(frame.center().x(), frame.top());
    for (const QRect &screen : screens)
        if (screen.contains(topMiddle))
            return frame.topLeft();
    if (screens.isEmpty())
        return frame.topLeft();
    const QRect target = *std::min_element(screens.cbegin(), screens.cend(), [&](const QRect &a, const QRect &b) {
        return closeness(a, frame) < closeness(b, frame);
    });
    const int x = std::max(target.left(), std::min(frame.left(), target.right() + 1 - frame.width()));
    const int y = std::max(target.top(), std::min(frame.top(), target.bottom() + 1 - frame.height()));
    return {x, y};
}

} // namespace snv
