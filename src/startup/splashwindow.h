// The splash window shown while the data set opens; after a fixed delay it hands over to the
// main window.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace snv::shell {
class MainWindow;
}

namespace snv::startup {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int HandOverDelayMs = 2400;

    explicit SplashWindow(QWidget *parent = nullptr);

    // Opens the data set (on a first start made in the user's data folder; otherwise the
    // data-set dialog is offered when there is none) and arms the timer.
    void activate();
    QTimer *timer() const { return m_timer; }

Q_SIGNALS:
    void mainWindowShown(snv::shell::MainWindow *window);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void handOver();

    QLabel *m_version;
    QTimer *m_timer;
    bool m_activated = false;
};

} // namespace snv::startup
