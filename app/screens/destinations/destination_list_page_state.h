#pragma once

#include "models/destination_list_model.h"
#include "services/load_state.h"
#include "services/session_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

// What the destination search and the recommendations pages share: the session controller they
// were built with, one load of destinations, its cards and the texts of its outcome. The first load
// starts once the state has a controller and, when QML creates it, its properties are all set.
class DestinationListPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(SessionController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(LoadState* load READ load CONSTANT)
    Q_PROPERTY(DestinationListModel* results READ results CONSTANT)
    // The error card's text when the load failed, in the current language; empty otherwise.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY textsChanged)

public:
    SessionController* controller() const { return m_controller; }
    void setController(SessionController* controller);
    LoadState* load() const { return m_load; }
    DestinationListModel* results() const { return m_results; }
    QString errorMessage() const;
    // Loads again what the page shows, as the offline notice's "Try again" asks.
    Q_INVOKABLE virtual void reload();

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void controllerChanged();
    // The catalogue texts changed: a new outcome or another language.
    void textsChanged();

protected:
    explicit DestinationListPageState(bool distinguishSessionExpired, QObject* parent);

    // The load a new page starts with; the controller is set.
    virtual QCoro::Task<Loaded<QList<Destination>>> firstLoad() = 0;
    // The error card's text around a failure's text form.
    virtual QString errorMessageFor(const QString& failureText) const = 0;

    // Runs operation as the latest load, its list going into the results. True when its outcome
    // was taken, false when a later load replaced it or the state went away.
    QCoro::Task<bool> runLoad(QCoro::Task<Loaded<QList<Destination>>> operation);
    // For the view, which does not wait: launches a load and forgets whether its outcome counted.
    static void startLoad(QCoro::Task<bool> load);

    QPointer<SessionController> m_controller;

private:
    void startFirstLoad();

    LoadState* m_load;
    DestinationListModel* m_results;
    // Between classBegin and componentComplete QML is still setting properties.
    bool m_building = false;
    bool m_started = false;
};
