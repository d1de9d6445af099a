/*
 * Adds a choice to the destination list, held as ids in m_selected and not as flags on rows. A
 * toggle or a clear changes m_selected first, then sends dataChanged for the rows concerned and
 * selectionChanged once. Views answer by asking data(), which looks up the row's id there.
 */
#include "destination_selection_model.h"

DestinationSelectionModel::DestinationSelectionModel(QObject* parent)
    : DestinationListModel(parent) {}

void DestinationSelectionModel::toggle(int row) {
    if (row < 0 || row >= count())
        return;
    toggleId(at(row).id);
}

void DestinationSelectionModel::toggleId(const QString& id) {
    // removeOne tells whether the id was there, so one call settles both directions: with A and B
    // chosen, toggling A leaves B, and toggling it again gives B, A.
    if (!m_selected.removeOne(id))
        m_selected.append(id);
    announceSelected(id);
    Q_EMIT selectionChanged();
}

void DestinationSelectionModel::clearSelection() {
    if (m_selected.isEmpty())
        return;
    // Emptied before the rows are announced: a view that reads data() during the signal would
    // otherwise still see them chosen.
    const QStringList previous = std::exchange(m_selected, {});
    for (const QString& id : previous)
        announceSelected(id);
    Q_EMIT selectionChanged();
}

void DestinationSelectionModel::announceSelected(const QString& id) {
    // The same id may stand on more than one chip when the service lists it twice.
    for (int row = 0; row < count(); ++row) {
        if (at(row).id == id)
            Q_EMIT dataChanged(index(row), index(row), {SelectedRole});
    }
}

QVariant DestinationSelectionModel::data(const QModelIndex& index, int role) const {
    if (role != SelectedRole)
        return DestinationListModel::data(index, role);
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return m_selected.contains(at(index.row()).id);
}

QHash<int, QByteArray> DestinationSelectionModel::roleNames() const {
    QHash<int, QByteArray> names = DestinationListModel::roleNames();
    names.insert(SelectedRole, "selected");
    return names;
}
