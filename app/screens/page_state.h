#pragma once

#include "services/session_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

// The state of a section page that loads what it shows once, when the page is made: start() runs
// as soon as the state has the session controller and, when QML creates it, all its properties.
// A section opened again is a new page with a new state, and the controller a shell hands over
// never changes, so nothing here starts a second time.
class PageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(SessionController* controller READ controller WRITE setController NOTIFY controllerChanged)

public:
    SessionController* controller() const { return m_controller; }
    void setController(SessionController* controller);

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void controllerChanged();

protected:
    explicit PageState(QObject* parent);

    // The page's first loads; runs once, with the controller set.
    virtual void start() = 0;
    bool started() const { return m_started; }

    QPointer<SessionController> m_controller;

private:
    void startOnce();

    // Between classBegin and componentComplete QML is still setting properties.
    bool m_building = false;
    bool m_started = false;
};
