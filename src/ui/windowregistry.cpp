#include "windowregistry.h"

#include "app/appcontext.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace snv::ui {

namespace {

// Qt clears WA_DeleteOnClose when a window closes and only then schedules its deletion, so the
// windows that closed for good are noted here as their close event goes by. Windows are noted as
// they are shown too, in order.
class ClosingWatch : public QObject {
public:
    QWidgetList lastOpenedFirst() const
    {
        QWidgetList windows;
        for (auto it = m_opened.crbegin(); it != m_opened.crend(); ++it)
            if (*it && (*it)->isVisible())
                windows << *it;
        return windows;
    }

    bool closedForGood(const QWidget *window) const
    {
        return window->isHidden()
            && std::any_of(m_closed.cbegin(), m_closed.cend(), [&](const QPointer<QWidget> &w) { return w == window; });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            auto *window = static_cast<QWidget *>(watched);
            m_opened.removeIf([window](const QPointer<QWidget> &w) { return !w || w == window; });
            m_opened.append(window);
        }
        if (event->type() == QEvent::Close && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            m_closed.removeAll(nullptr);
            if (window->isWindow() && window->testAttribute(Qt::WA_DeleteOnClose))
                m_closed.append(window); // a refused close leaves it shown, hence still loaded
        }
        return false;
    }

private:
    QList<QPointer<QWidget>> m_closed;
    QList<QPointer<QWidget>> m_opened; // the last shown last
};

ClosingWatch *closingWatch()
{
    // Owned by the context, so that a fresh context starts with a fresh watch.
    if (!app::ctx().closingWatch && qApp) {
        auto watch = std::make_shared<ClosingWatch>();
        qApp->installEventFilter(watch.get());
        app::ctx().closingWatch = watch;
    }
    return static_cast<ClosingWatch *>(app::ctx().closingWatch.get());
}

} // namespace

bool IsWindowLoaded(const QString &windowName)
{
    const ClosingWatch *watch = closingWatch();
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [&](const QWidget *window) {
        return window->objectName() == windowName && !(watch && watch->closedForGood(window));
    });
}

QWidgetList WindowsLastOpenedFirst()
{
    QWidgetList windows;
    if (const ClosingWatch *watch = closingWatch())
        windows = watch->lastOpenedFirst();
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && !windows.contains(window))
            windows << window;
    return windows;
}

void installWindowRegistry()
{
    closingWatch();
    app::ctx().isWindowLoaded = IsWindowLoaded;
}

} // namespace snv::ui
