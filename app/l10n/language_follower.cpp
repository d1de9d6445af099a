/*
 * Turns a burst of LanguageChange events into one signal by restarting a zero-interval,
 * single-shot timer at each event.
 */
#include "language_follower.h"

#include <QCoreApplication>
#include <QEvent>

LanguageFollower::LanguageFollower(QObject* parent)
    : QObject(parent) {
    m_settled.setSingleShot(true);
    m_settled.setInterval(0);
    connect(&m_settled, &QTimer::timeout, this, &LanguageFollower::changed);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool LanguageFollower::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application object also sees events meant for other objects, so the receiver
    // is compared. The event is passed on, not consumed.
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance())
        m_settled.start();
    return QObject::eventFilter(watched, event);
}
