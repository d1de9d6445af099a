#include "grid_window_model.h"

#include <cmath>

namespace {

// The most records the window holds, whatever the view says: a layout caught half-done (a grid a
// pixel wide, rows a few pixels apart) must not make thousands of cards at once.
constexpr int maxHeldRecords = 240;

} // namespace

GridWindowModel::GridWindowModel(QObject* parent)
    : QAbstractListModel(parent) {}

void GridWindowModel::setSource(QAbstractItemModel* source) {
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        // Any change of the list's rows starts the window afresh: results are replaced whole.
        connect(m_source, &QAbstractItemModel::modelReset, this, &GridWindowModel::resetToWanted);
        connect(m_source, &QAbstractItemModel::layoutChanged, this, &GridWindowModel::resetToWanted);
        connect(m_source, &QAbstractItemModel::rowsInserted, this, &GridWindowModel::resetToWanted);
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, &GridWindowModel::resetToWanted);
        connect(m_source, &QAbstractItemModel::rowsMoved, this, &GridWindowModel::resetToWanted);
        connect(m_source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                    const int from = std::max(topLeft.row(), m_first) - m_first;
                    const int to = std::min(bottomRight.row(), m_first + m_count - 1) - m_first;
                    if (from <= to)
                        Q_EMIT dataChanged(index(from), index(to), roles);
                });
    }
    resetToWanted();
    Q_EMIT sourceChanged();
}

void GridWindowModel::setColumns(int columns) {
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    resetToWanted();
    Q_EMIT spanChanged();
}

void GridWindowModel::setRowPitch(qreal pitch) {
    if (qFuzzyCompare(pitch, m_rowPitch))
        return;
    m_rowPitch = pitch;
    follow();
    Q_EMIT spanChanged();
}

void GridWindowModel::setSpan(qreal top, qreal bottom) {
    if (qFuzzyCompare(top, m_viewTop) && qFuzzyCompare(bottom, m_viewBottom))
        return;
    m_viewTop = top;
    m_viewBottom = bottom;
    follow();
    Q_EMIT spanChanged();
}

int GridWindowModel::sourceCount() const {
    return m_source ? m_source->rowCount() : 0;
}

int GridWindowModel::gridRows() const {
    return (sourceCount() + m_columns - 1) / m_columns;
}

std::pair<int, int> GridWindowModel::wanted() const {
    const int rows = gridRows();
    if (rows == 0 || m_rowPitch <= 0 || m_viewBottom < m_viewTop)
        return {0, -1};
    const qreal firstRow = std::floor(m_viewTop / m_rowPitch);
    const qreal lastRow = std::floor(m_viewBottom / m_rowPitch);
    if (lastRow < 0 || firstRow >= rows)
        return {0, -1};
    const int from = int(std::max<qreal>(0, firstRow));
    const int to = int(std::min<qreal>({qreal(rows - 1), lastRow, qreal(from + maxHeldRecords / m_columns - 1)}));
    return {from * m_columns, std::min(sourceCount() - 1, (to + 1) * m_columns - 1)};
}

void GridWindowModel::resetToWanted() {
    beginResetModel();
    const auto [first, last] = wanted();
    m_first = first;
    m_count = std::max(0, last - first + 1);
    endResetModel();
    if (const int rows = gridRows(); rows != m_gridRows) {
        m_gridRows = rows;
        Q_EMIT gridRowsChanged();
    }
}

void GridWindowModel::follow() {
    const auto [first, last] = wanted();
    const int count = std::max(0, last - first + 1);
    const int heldLast = m_first + m_count - 1;
    if (m_count == 0 || count == 0) {
        if (m_count != 0 || count != 0)
            resetToWanted();
        return;
    }
    if (last < m_first || first > heldLast) {
        // A jump: the items held show the rows there instead (their data changes, "row" with it),
        // so that a jump across a long list makes no card anew; only a difference in number is
        // removed or inserted, at the end.
        if (count < m_count) {
            beginRemoveRows({}, count, m_count - 1);
            m_count = count;
            endRemoveRows();
        }
        m_first = first;
        Q_EMIT dataChanged(index(0), index(m_count - 1));
        if (count > m_count) {
            beginInsertRows({}, m_count, count - 1);
            m_count = count;
            endInsertRows();
        }
        return;
    }
    // The two overlap: trim and grow at the edges, so that the rows in both keep their items.
    if (first > m_first) {
        beginRemoveRows({}, 0, first - m_first - 1);
        m_count -= first - m_first;
        m_first = first;
        endRemoveRows();
    }
    if (last < m_first + m_count - 1) {
        beginRemoveRows({}, last - m_first + 1, m_count - 1);
        m_count = last - m_first + 1;
        endRemoveRows();
    }
    if (first < m_first) {
        beginInsertRows({}, 0, m_first - first - 1);
        m_count += m_first - first;
        m_first = first;
        endInsertRows();
    }
    if (last > m_first + m_count - 1) {
        beginInsertRows({}, m_count, last - m_first);
        m_count = last - m_first + 1;
        endInsertRows();
    }
}

int GridWindowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

QVariant GridWindowModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_source)
        return {};
    const int row = m_first + index.row();
    if (role == RowRole)
        return row;
    return m_source->data(m_source->index(row, 0), role);
}

QHash<int, QByteArray> GridWindowModel::roleNames() const {
    QHash<int, QByteArray> names = m_source ? m_source->roleNames() : QHash<int, QByteArray>();
    names.insert(RowRole, "row");
    return names;
}
