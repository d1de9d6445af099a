#include "destination_list_model.h"

#include "services/api_client.h"

QString destinationTransitionTag(const QString& destinationId) {
    return QStringLiteral("destination-") + destinationId;
}

DestinationListModel::DestinationListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void DestinationListModel::setDestinations(QList<Destination> destinations) {
    const bool countChanges = destinations.size() != m_destinations.size();
    beginResetModel();
    m_destinations = std::move(destinations);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

int DestinationListModel::indexOfId(const QString& id) const {
    for (int row = 0; row < count(); ++row)
        if (m_destinations.at(row).id == id)
            return row;
    return -1;
}

QVariantMap DestinationListModel::get(int row) const {
    QVariantMap record;
    if (row < 0 || row >= count())
        return record;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        record.insert(QString::fromLatin1(it.value()), destinationData(m_destinations.at(row), it.key()));
    return record;
}

int DestinationListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant DestinationListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return destinationData(m_destinations.at(index.row()), role);
}

QVariant DestinationListModel::destinationData(const Destination& destination, int role) {
    switch (role) {
    case IdRole:
        return destination.id;
    case Qt::DisplayRole:
    case NameRole:
        return destination.name;
    case CountryRole:
        return destination.country;
    case LocationRole:
        return destination.location.value_or(QString());
    case LocationTextRole:
        return destination.location.value_or(destination.country);
    case DescriptionRole:
        return destination.description.value_or(QString());
    case HasDescriptionRole:
        return destination.description.has_value() && !destination.description->isEmpty();
    case TagsRole:
        return destination.tags;
    case ImageUrlRole:
        return ApiClient::resolveAssetUrl(destination.imageUrl).value_or(QString());
    case HasImageRole:
        return ApiClient::resolveAssetUrl(destination.imageUrl).has_value();
    case TransitionTagRole:
        return destinationTransitionTag(destination.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> DestinationListModel::roleNames() const {
    return {
        {IdRole, "destinationId"},
        {NameRole, "name"},
        {CountryRole, "country"},
        {LocationRole, "location"},
        {LocationTextRole, "locationText"},
        {DescriptionRole, "description"},
        {HasDescriptionRole, "hasDescription"},
        {TagsRole, "tags"},
        {ImageUrlRole, "imageUrl"},
        {HasImageRole, "hasImage"},
        {TransitionTagRole, "transitionTag"},
    };
}
