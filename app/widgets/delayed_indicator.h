#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// Whether a wait's progress indicator is shown: only once the wait has lasted `delay`. A wait that
// ends sooner shows none, where an indicator would only flash for a moment (and the frames of that
// moment would be spent drawing it).
class DelayedIndicator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // True while something is being waited for; each new wait starts the delay again.
    Q_PROPERTY(bool waiting READ waiting WRITE setWaiting NOTIFY waitingChanged)
    // In milliseconds; a change applies from the next wait on.
    Q_PROPERTY(int delay READ delay WRITE setDelay NOTIFY delayChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    // Long enough that a quick start or load shows nothing, short enough that a slow one is seen to
    // be working well within a second.
    static constexpr int defaultDelay = 400;

    explicit DelayedIndicator(QObject* parent = nullptr);

    bool waiting() const { return m_waiting; }
    void setWaiting(bool waiting);
    int delay() const { return m_delay; }
    void setDelay(int delay);
    bool shown() const { return m_shown; }

Q_SIGNALS:
    void waitingChanged();
    void delayChanged();
    void shownChanged();

private:
    void setShown(bool shown);

    bool m_waiting = false;
    bool m_shown = false;
    int m_delay = defaultDelay;
    QTimer m_timer;
};
