#pragma once

#include "core/records.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

// The shared-transition tag of a destination's picture, the same on every page that shows it.
QString destinationTransitionTag(const QString& destinationId);

// Destinations as the cards of the search and recommendations pages show them. The role for the
// identifier is "destinationId": a delegate cannot declare a property named "id".
class DestinationListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        CountryRole,
        LocationRole,
        // location when the record has one, else country
        LocationTextRole,
        DescriptionRole,
        // a description that is present and not empty
        HasDescriptionRole,
        TagsRole,
        // the loadable picture address, empty when the record has no picture
        ImageUrlRole,
        HasImageRole,
        TransitionTagRole,
    };
    Q_ENUM(Role)

    explicit DestinationListModel(QObject* parent = nullptr);

    void setDestinations(QList<Destination> destinations);
    const QList<Destination>& destinations() const { return m_destinations; }
    // The record behind a row; the row must exist.
    const Destination& at(int row) const { return m_destinations.at(row); }
    int count() const { return int(m_destinations.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // How much of a record's texts a view is given: a card shows a few lines of each, the detail
    // page the whole name and description.
    enum class Extent { Card, Whole };
    // One record's value for a role, shared with the models that show destinations inside
    // other records. Texts come as displayText gives them.
    static QVariant destinationData(const Destination& destination, int role, Extent extent = Extent::Card);

Q_SIGNALS:
    void countChanged();

private:
    QList<Destination> m_destinations;
};
