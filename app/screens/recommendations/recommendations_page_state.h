#pragma once

#include "screens/destinations/destination_list_page_state.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The recommendations page's state: one load of the traveller's recommendations, made when the
// page is created and never repeated, and its cards. A failure of authentication shows as the
// session-expired card, any other on the error card.
class RecommendationsPageState : public DestinationListPageState {
    Q_OBJECT
    QML_ELEMENT
    // The empty card's title and message.
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY textsChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY textsChanged)

public:
    explicit RecommendationsPageState(QObject* parent = nullptr);

    QString emptyTitle() const;
    QString emptyMessage() const;

protected:
    QCoro::Task<Loaded<QList<Destination>>> firstLoad() override;
    QString errorMessageFor(const QString& failureText) const override;
};
