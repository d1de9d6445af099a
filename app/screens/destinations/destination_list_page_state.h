#pragma once

#include "destination_detail_state.h"

#include "models/destination_list_model.h"
#include "screens/page_state.h"
#include "services/load_state.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// What the destination search and the recommendations pages share: one load of destinations, its
// cards and the texts of its outcome. The first load is the page's start.
class DestinationListPageState : public PageState {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(LoadState* load READ load CONSTANT)
    Q_PROPERTY(DestinationListModel* results READ results CONSTANT)
    // The error card's text when the load failed, in the current language; empty otherwise.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY textsChanged)

public:
    LoadState* load() const { return m_load; }
    DestinationListModel* results() const { return m_results; }
    QString errorMessage() const;
    // Loads again what the page shows, as the offline notice's "Try again" asks.
    Q_INVOKABLE virtual void reload();
    // The detail page's record of the result in this row; owned by whoever takes it.
    Q_INVOKABLE DestinationDetailState* detailFor(int row) const;

Q_SIGNALS:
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

private:
    void start() override;

    LoadState* m_load;
    DestinationListModel* m_results;
};
