// Answering a modal window from a test: the window runs its own event loop, so the test acts on
// it from a timer once it is up.
#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <type_traits>

namespace snv::test {

// Once the modal window named `name` is up, `step` runs on it. A step that returns bool runs
// again after each pass of the event loop until it returns true; any other runs once. The watch
// belongs to `owner`.
template <typename Step> void whenModalShown(QObject *owner, const QString &name, Step step)
{
    auto *poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, name, step]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != name)
            return;
        if constexpr (std::is_same_v<std::invoke_result_t<Step &, QWidget *>, bool>) {
            if (step(modal))
                poll->deleteLater();
        } else {
            poll->deleteLater();
            step(modal);
        }
    });
    poll->start(10);
}

} // namespace snv::test
