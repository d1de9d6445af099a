#pragma once

#include <QAbstractListModel>
#include <QPointF>
#include <QPointer>

// The rows of a list that a grid shows near its scrolled view, and no others: a grid of 100,000
// results makes items for the few dozen cards it can show, not for every record. The view tells where
// it looks (in the grid's own coordinates, margins included), how many columns it lays out and the
// distance from one row of cards to the next; this model then holds the records of the grid rows that
// overlap that span. Moving the span inserts and removes rows at the edges only, so the cards that stay
// near the view are kept; a jump to rows far away changes the data of the rows held, so that their
// cards show the rows there, as a view that recycles its delegates. Each row also carries "row", its
// place in the whole list.
class GridWindowModel : public QAbstractListModel {
    Q_OBJECT
    // A list model (a QObject for QML's tools, which know no QAbstractItemModel).
    Q_PROPERTY(QObject* source READ sourceObject WRITE setSourceObject NOTIFY sourceChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY spanChanged)
    Q_PROPERTY(qreal rowPitch READ rowPitch WRITE setRowPitch NOTIFY spanChanged)
    // The view's top and bottom together (x and y), so that they move at once: set one after the
    // other, a jump down the list would first span everything between the old top and the new bottom.
    Q_PROPERTY(QPointF span READ span WRITE setSpan NOTIFY spanChanged)
    // The number of grid rows the whole list takes.
    Q_PROPERTY(int gridRows READ gridRows NOTIFY gridRowsChanged)

public:
    enum Role { RowRole = Qt::UserRole + 1000 };

    explicit GridWindowModel(QObject* parent = nullptr);

    QAbstractItemModel* source() const { return m_source; }
    void setSource(QAbstractItemModel* source);
    QObject* sourceObject() const { return m_source; }
    void setSourceObject(QObject* source) { setSource(qobject_cast<QAbstractItemModel*>(source)); }
    int columns() const { return m_columns; }
    void setColumns(int columns);
    qreal rowPitch() const { return m_rowPitch; }
    void setRowPitch(qreal pitch);
    QPointF span() const { return {m_viewTop, m_viewBottom}; }
    void setSpan(QPointF span) { setSpan(span.x(), span.y()); }
    void setSpan(qreal top, qreal bottom);
    int gridRows() const;

    // The rows of the list held: [first, first + rowCount()).
    int first() const { return m_first; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void sourceChanged();
    void spanChanged();
    void gridRowsChanged();

private:
    int sourceCount() const;
    // The list rows [first, last] that the view's span asks for; last < first when none.
    std::pair<int, int> wanted() const;
    // Moves the held rows to what the view asks for, at the edges where the two overlap.
    void follow();
    void resetToWanted();

    QPointer<QAbstractItemModel> m_source;
    int m_columns = 1;
    qreal m_rowPitch = 0;
    qreal m_viewTop = 0;
    qreal m_viewBottom = 0;
    int m_first = 0;
    int m_count = 0;
    int m_gridRows = 0;
};
