#pragma once

#include "models/destination_list_model.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The planning form's destination chips: every loaded destination, in the list's order, and which
// of them are chosen. The choice keeps the order of selection, which is the visiting order: a
// destination deselected and selected again goes to the end.
class DestinationSelectionModel : public DestinationListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The itinerary page's state owns the form's choice.")
    Q_PROPERTY(QStringList selectedIds READ selectedIds NOTIFY selectionChanged)

public:
    // The list's roles, and whether the row's destination is chosen.
    enum Role {
        DestinationIdRole = IdRole,
        SelectedRole = TransitionTagRole + 1,
    };
    Q_ENUM(Role)

    explicit DestinationSelectionModel(QObject* parent = nullptr);

    // In selection order.
    QStringList selectedIds() const { return m_selected; }
    Q_INVOKABLE void toggle(int row);
    void toggleId(const QString& id);
    void clearSelection();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void selectionChanged();

private:
    void announceSelected(const QString& id);

    QStringList m_selected;
};
