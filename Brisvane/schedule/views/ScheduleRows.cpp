/*
 * A flat list model whose rows are plain lists of values, found by their position in the role
 * names. setRows() compares the keys to choose between updating single rows in place and resetting
 * the whole model. data() and value() read the same cells, one by role number and the other by
 * role name.
 */
#include "schedule/views/ScheduleRows.h"

ScheduleRows::ScheduleRows(QList<QByteArray> roleNames, QObject *parent)
    : QAbstractListModel(parent)
    , m_roleNames(std::move(roleNames))
{
}

void ScheduleRows::setRows(QStringList keys, QList<Row> rows)
{
    // Each key must come with exactly one row: when the keys match, the loop relies on the new
    // rows being as many as the old ones.
    if (keys == m_keys) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i] == m_rows[i])
                continue;
            m_rows[i] = std::move(rows[i]);
            emit dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)));
        }
        return;
    }
    // Worked out before the keys are replaced; a reset that keeps the number of rows does not
    // announce a new count.
    const bool countChanges = keys.size() != m_keys.size();
    beginResetModel();
    m_keys = std::move(keys);
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

QVariant ScheduleRows::value(int row, const QString &role) const
{
    // An unknown name gives -1, which the test below turns into an invalid value.
    const qsizetype column = m_roleNames.indexOf(role.toUtf8());
    if (row < 0 || row >= m_rows.size() || column < 0)
        return {};
    return m_rows[row].value(column);
}

int ScheduleRows::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ScheduleRows::data(const QModelIndex &index, int role) const
{
    // Roles are numbered from Qt::UserRole in the order of their names, so Qt::UserRole + 2 reads
    // the third value. Built-in roles such as Qt::DisplayRole lie lower and give a negative
    // column, which is refused.
    const int column = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= m_rows.size() || column < 0 || column >= m_roleNames.size())
        return {};
    return m_rows[index.row()].value(column);
}

QHash<int, QByteArray> ScheduleRows::roleNames() const
{
    QHash<int, QByteArray> names;
    for (qsizetype i = 0; i < m_roleNames.size(); ++i)
        names.insert(Qt::UserRole + static_cast<int>(i), m_roleNames[i]);
    return names;
}
