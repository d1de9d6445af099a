#pragma once

#include <QObject>
#include <QQueue>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The window's transient messages: one shown at a time, for its own duration, the others waiting
// in the order they came. After a message ends the bar stays empty for a short gap, so that the
// next one reads as new (and a screen reader is told of it again).
class MessageQueue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The message being shown, or the last one while the bar goes away.
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    // How long the current message stays, in milliseconds.
    Q_PROPERTY(int duration READ duration NOTIFY currentChanged)
    Q_PROPERTY(int waiting READ waiting NOTIFY waitingChanged)

public:
    // The toolkit's usual time for a transient message.
    static constexpr int defaultDuration = 4000;
    // The empty moment between two messages.
    static constexpr int gap = 200;
    // At most this many wait; a further one pushes out the oldest waiting message, since the
    // newest says the most about where things stand now.
    static constexpr int maxWaiting = 20;

    explicit MessageQueue(QObject* parent = nullptr);

    QString text() const { return m_text; }
    bool showing() const { return m_showing; }
    int duration() const { return m_duration; }
    int waiting() const { return int(m_waiting.size()); }

    // Shows `text` now, or after the messages before it. A duration of 0 or less means the default.
    // An empty text is ignored: an empty bar says nothing.
    Q_INVOKABLE void show(const QString& text, int durationMs = defaultDuration);
    // Ends the current message early (the traveller clicked it away).
    Q_INVOKABLE void dismiss();
    // Milliseconds left for the current message, or -1 when none is shown.
    Q_INVOKABLE int remainingTime() const;

Q_SIGNALS:
    void currentChanged();
    void waitingChanged();

private:
    struct Message {
        QString text;
        int duration;
    };
    void endCurrent();
    void showNext();

    QQueue<Message> m_waiting;
    QString m_text;
    bool m_showing = false;
    int m_duration = 0;
    QTimer m_shown;
    QTimer m_gap;
};
