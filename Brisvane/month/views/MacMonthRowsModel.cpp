/*
 * Serves a list of rows to item views, with each position in a row exposed as one role. setRows
 * compares new rows with old ones by position, reports the changed roles of rows that stay, and
 * then adds or removes rows at the end. Role numbers start at Qt::UserRole + 1 in the order of the
 * role names, and setRows, data and roleNames must agree on that.
 */
#include "MacMonthRowsModel.h"

MacMonthRowsModel::MacMonthRowsModel(QList<QByteArray> roleNames, QObject *parent)
    : QAbstractListModel(parent)
    , m_roleNames(std::move(roleNames))
{
}

void MacMonthRowsModel::setRows(QList<Row> rows)
{
    const qsizetype kept = std::min(rows.size(), m_rows.size());
    for (qsizetype i = 0; i < kept; ++i) {
        // Only the roles that changed, so the views re-evaluate only what depends on them.
        QList<int> changed;
        const qsizetype columns = std::max(rows[i].size(), m_rows[i].size());
        // value() gives an invalid QVariant past the end of a row, so rows of unequal length can
        // be compared.
        for (qsizetype c = 0; c < columns; ++c)
            if (rows[i].value(c) != m_rows[i].value(c))
                changed.append(Qt::UserRole + 1 + static_cast<int>(c));
        if (changed.isEmpty())
            continue;
        m_rows[i] = std::move(rows[i]);
        const QModelIndex at = index(static_cast<int>(i));
        Q_EMIT dataChanged(at, at, changed);
    }
    if (rows.size() < m_rows.size()) {
        // The bounds are inclusive: going from 42 rows to 35 removes rows 35 to 41.
        beginRemoveRows({}, static_cast<int>(rows.size()), static_cast<int>(m_rows.size() - 1));
        m_rows.resize(rows.size());
        endRemoveRows();
    } else if (rows.size() > m_rows.size()) {
        beginInsertRows({}, static_cast<int>(m_rows.size()), static_cast<int>(rows.size() - 1));
        for (qsizetype i = m_rows.size(); i < rows.size(); ++i)
            m_rows.append(std::move(rows[i]));
        endInsertRows();
    } else {
        return;
    }
    Q_EMIT countChanged();
}

QVariant MacMonthRowsModel::value(int row, const QString &role) const
{
    const qsizetype column = m_roleNames.indexOf(role.toUtf8());
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows[row].size())
        return {};
    return m_rows[row][column];
}

int MacMonthRowsModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, being a row itself, has no children.
    return parent.isValid() ? 0 : count();
}

QVariant MacMonthRowsModel::data(const QModelIndex &index, int role) const
{
    // Built-in roles such as Qt::DisplayRole lie below the offset, give a negative column and so
    // return an invalid value.
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= m_rows.size() || column < 0 || column >= m_rows[index.row()].size())
        return {};
    return m_rows[index.row()][column];
}

QHash<int, QByteArray> MacMonthRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (qsizetype i = 0; i < m_roleNames.size(); ++i)
        names.insert(Qt::UserRole + 1 + static_cast<int>(i), m_roleNames[i]);
    return names;
}
