#include "message_queue.h"

MessageQueue::MessageQueue(QObject* parent)
    : QObject(parent) {
    // A coarse timer may fire up to 5% early: a 5 s message must not go at 4.75 s.
    m_shown.setTimerType(Qt::PreciseTimer);
    m_shown.setSingleShot(true);
    connect(&m_shown, &QTimer::timeout, this, &MessageQueue::endCurrent);
    m_gap.setSingleShot(true);
    m_gap.setInterval(gap);
    connect(&m_gap, &QTimer::timeout, this, &MessageQueue::showNext);
}

void MessageQueue::show(const QString& text, int durationMs) {
    if (text.isEmpty())
        return;
    m_waiting.enqueue({text, durationMs > 0 ? durationMs : defaultDuration});
    if (m_waiting.size() > maxWaiting)
        m_waiting.dequeue();
    if (!m_showing && !m_gap.isActive())
        showNext();
    else
        Q_EMIT waitingChanged();
}

void MessageQueue::dismiss() {
    if (m_showing)
        endCurrent();
}

int MessageQueue::remainingTime() const {
    return m_showing ? m_shown.remainingTime() : -1;
}

void MessageQueue::endCurrent() {
    m_shown.stop();
    m_showing = false;
    Q_EMIT currentChanged();
    // Also when nothing waits: a message that comes while the bar goes away waits for the gap.
    m_gap.start();
}

void MessageQueue::showNext() {
    if (m_waiting.isEmpty())
        return;
    const Message next = m_waiting.dequeue();
    m_text = next.text;
    m_duration = next.duration;
    m_showing = true;
    m_shown.start(m_duration);
    Q_EMIT currentChanged();
    Q_EMIT waitingChanged();
}
