// The slideshow's clock: while it runs and is not paused, it asks for the next picture once the
// shown one has been on screen for the chosen number of seconds, and stops after the last.
#pragma once

#include <QObject>
#include <QTimer>

namespace snv::components {

class Slideshow : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultSeconds = 5;

    explicit Slideshow(QObject *parent = nullptr);

    void start();
    void stop();
    void togglePause();
    bool isRunning() const { return m_running; }
    bool isPaused() const { return m_paused; }
    int seconds() const { return m_seconds; }
    void setSeconds(int seconds);
    // Where the picture now shown stands; each picture gets its full time from when it is shown.
    void setPlace(qint64 number, qint64 count);

Q_SIGNALS:
    void next();
    void finished(); // after the last picture's time
    void stateChanged();

private:
    void restart();
    void elapsed();

    QTimer m_timer;
    int m_seconds = DefaultSeconds;
    qint64 m_number = 0;
    qint64 m_count = 0;
    bool m_running = false;
    bool m_paused = false;
};

} // namespace snv::components
