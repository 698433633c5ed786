/*
 * A single-shot timer drives the slideshow: start, togglePause, setSeconds and setPlace all rearm
 * it through restart, which runs it only while running and unpaused. When it fires, elapsed emits
 * next, or, once the reported place is the last of a known count, stops and emits finished.
 */
#include "slideshow.h"

#include <algorithm>

namespace snv::components {

Slideshow::Slideshow(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Slideshow::elapsed);
}

void Slideshow::start()
{
    m_running = true;
    m_paused = false;
    restart();
    Q_EMIT stateChanged();
}

void Slideshow::stop()
{
    m_timer.stop();
    if (!m_running)
        return;
    m_running = false;
    m_paused = false;
    Q_EMIT stateChanged();
}

void Slideshow::togglePause()
{
    if (!m_running)
        return;
    m_paused = !m_paused;
    restart();
    Q_EMIT stateChanged();
}

void Slideshow::setSeconds(int seconds)
{
    // Kept between 1 and 3600 seconds, so 0 becomes 1.
    m_seconds = std::clamp(seconds, 1, 3600);
    restart();
}

void Slideshow::setPlace(qint64 number, qint64 count)
{
    m_number = number;
    m_count = count;
    restart();
}

void Slideshow::restart()
{
    if (m_running && !m_paused)
        m_timer.start(m_seconds * 1000);
    else
        m_timer.stop();
}

void Slideshow::elapsed()
{
    if (m_count > 0 && m_number >= m_count) {
        stop();
        Q_EMIT finished();
        return;
    }
    Q_EMIT next();
    restart(); // keeps going should the next picture not report its place
}

} // namespace snv::components
