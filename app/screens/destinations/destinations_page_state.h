#pragma once

#include "models/grid_window_model.h"
#include "screens/destinations/destination_list_page_state.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The destination search page's state: the search field's text, the latest list load and its
// cards, and the grid's column count for the width the shell gives the page. A failure of any
// kind, an authentication one included, shows on the error card.
class DestinationsPageState : public DestinationListPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // The page's width before its margins, as the shell's content area gives it.
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY availableWidthChanged)
    Q_PROPERTY(int columns READ columns NOTIFY columnsChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY textsChanged)
    // The results of the grid rows near the view: what the grid makes cards for. Typed loosely for
    // QML's tools, which know no QAbstractItemModel to derive a list model from.
    Q_PROPERTY(QObject* visibleResults READ visibleResults CONSTANT)

public:
    explicit DestinationsPageState(QObject* parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString& text);

    qreal availableWidth() const { return m_availableWidth; }
    void setAvailableWidth(qreal width);
    int columns() const { return m_columns; }
    // 1 below 520, 2 from 520, 3 from 820, 4 from 1100; an unknown width gives 1.
    static int columnsFor(qreal width);

    QString emptyMessage() const;
    GridWindowModel* visibleResults() const { return m_visibleResults; }

    // Loads the destinations matching the trimmed field text, all of them when nothing is left,
    // in place of any earlier load. True when its outcome was taken.
    QCoro::Task<bool> _search();
    // For the page's button and the field's Enter key: starts _search without waiting for it.
    Q_INVOKABLE void search();
    // Searches again for the field's text.
    void reload() override { search(); }

Q_SIGNALS:
    void queryChanged();
    void availableWidthChanged();
    void columnsChanged();

protected:
    QCoro::Task<Loaded<QList<Destination>>> firstLoad() override;
    QString errorMessageFor(const QString& failureText) const override;

private:
    QString m_query;
    qreal m_availableWidth = 0;
    int m_columns = 1;
    GridWindowModel* m_visibleResults;
};
