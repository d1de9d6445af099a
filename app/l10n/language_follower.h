// Tells its owner once that the application's language has changed, after the change is complete.
// A new catalogue is announced to the application object only, as several LanguageChange events,
// some of them while no catalogue is installed yet: texts rebuilt on the first event would come out
// as bare keys, so `changed` comes once, on the next turn of the event loop after the last event.
#pragma once

#include <QObject>
#include <QTimer>

class LanguageFollower : public QObject {
    Q_OBJECT

public:
    explicit LanguageFollower(QObject* parent = nullptr);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer m_settled;
};
