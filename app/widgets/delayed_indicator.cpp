/*
 * A single-shot timer started with the wait turns the indicator on; ending the wait stops the
 * timer and hides it at once.
 */
#include "delayed_indicator.h"

#include <algorithm>

DelayedIndicator::DelayedIndicator(QObject* parent)
    : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { setShown(m_waiting); });
}

void DelayedIndicator::setWaiting(bool waiting) {
    // Setting true again must not restart the timer, or a wait reported repeatedly might never
    // show.
    if (waiting == m_waiting)
        return;
    m_waiting = waiting;
    if (waiting) {
        m_timer.start(m_delay);
    } else {
        m_timer.stop();
        setShown(false);
    }
    Q_EMIT waitingChanged();
}

void DelayedIndicator::setDelay(int delay) {
    delay = std::max(0, delay);
    if (delay == m_delay)
        return;
    m_delay = delay;
    Q_EMIT delayChanged();
}

void DelayedIndicator::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}
