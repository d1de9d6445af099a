#pragma once

#include "models/models.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The planning form's destination chips: every loaded destination, in the list's order, and which
// of them are chosen. The choice keeps the order of selection, which is the visiting order: a
// destination deselected and selected again goes to the end.
class DestinationSelectionModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The itinerary page's state owns the form's choice.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QStringList selectedIds READ selectedIds NOTIFY selectionChanged)

public:
    enum Role {
        DestinationIdRole = Qt::UserRole + 1,
        NameRole,
        SelectedRole,
    };
    Q_ENUM(Role)

    explicit DestinationSelectionModel(QObject* parent = nullptr);

    void setDestinations(QList<Destination> destinations);
    int count() const { return int(m_destinations.size()); }
    // In selection order.
    QStringList selectedIds() const { return m_selected; }

    Q_INVOKABLE void toggle(int row);
    void toggleId(const QString& id);
    void clearSelection();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
    void selectionChanged();

private:
    void announceSelected(const QString& id);

    QList<Destination> m_destinations;
    QStringList m_selected;
};
