#include "destination_selection_model.h"

DestinationSelectionModel::DestinationSelectionModel(QObject* parent)
    : QAbstractListModel(parent) {}

void DestinationSelectionModel::setDestinations(QList<Destination> destinations) {
    const bool countChanges = destinations.size() != m_destinations.size();
    beginResetModel();
    m_destinations = std::move(destinations);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

void DestinationSelectionModel::toggle(int row) {
    if (row < 0 || row >= count())
        return;
    toggleId(m_destinations.at(row).id);
}

void DestinationSelectionModel::toggleId(const QString& id) {
    if (!m_selected.removeOne(id))
        m_selected.append(id);
    announceSelected(id);
    Q_EMIT selectionChanged();
}

void DestinationSelectionModel::clearSelection() {
    if (m_selected.isEmpty())
        return;
    const QStringList previous = std::exchange(m_selected, {});
    for (const QString& id : previous)
        announceSelected(id);
    Q_EMIT selectionChanged();
}

void DestinationSelectionModel::announceSelected(const QString& id) {
    // The same id may stand on more than one chip when the service lists it twice.
    for (int row = 0; row < count(); ++row) {
        if (m_destinations.at(row).id == id)
            Q_EMIT dataChanged(index(row), index(row), {SelectedRole});
    }
}

int DestinationSelectionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant DestinationSelectionModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Destination& destination = m_destinations.at(index.row());
    switch (role) {
    case DestinationIdRole:
        return destination.id;
    case Qt::DisplayRole:
    case NameRole:
        return destination.name;
    case SelectedRole:
        return m_selected.contains(destination.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> DestinationSelectionModel::roleNames() const {
    return {{DestinationIdRole, "destinationId"}, {NameRole, "name"}, {SelectedRole, "selected"}};
}
