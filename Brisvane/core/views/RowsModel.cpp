/*
 * Turns each new set of rows into the smallest change the views need. The positional setRows()
 * pads a short set with spares, compares old and new rows, announces the changed runs, then
 * removes or inserts at the end. The keyed setRows() takes that path when the keys are unchanged
 * and no spare values are set, and otherwise resets the model. Views see spares through rowCount()
 * and data(), while count() and value() leave them out.
 */
#include "core/views/RowsModel.h"

RowsModel::RowsModel(QList<QByteArray> roleNames, QObject *parent)
    : QAbstractListModel(parent)
    , m_roleNames(std::move(roleNames))
{
}

void RowsModel::setSpareValues(const QVariantMap &values)
{
    m_spareValues.clear();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype column = m_roleNames.indexOf(it.key().toUtf8());
        Q_ASSERT(column >= 0);
        if (column >= 0)
            m_spareValues.append({column, it.value()});
    }
}

void RowsModel::setRows(QList<Row> rows)
{
    // Taken before spares are added, so count() tells the real rows.
    const qsizetype count = rows.size();
    if (!m_spareValues.isEmpty()) {
        while (rows.size() < m_rows.size()) {
            // With six rows held and five given, old row 5 is copied and its spare columns
            // overwritten, so six rows remain and none is removed.
            Row spare = m_rows[rows.size()];
            for (const auto &[column, value] : m_spareValues)
                if (column < spare.size())
                    spare[column] = value;
            rows.append(std::move(spare));
        }
    }

    // Changed rows are announced in runs, each with the roles that changed anywhere in it:
    // one announcement costs the views far more than a role that turns out unchanged.
    const qsizetype kept = std::min(rows.size(), m_rows.size());
    qsizetype runStart = -1;
    QList<int> runRoles;
    // `end` is exclusive: if rows 1 and 2 changed and row 3 did not, announce(3) reports rows 1 to
    // 2. Without an open run it does nothing.
    const auto announce = [&](qsizetype end) {
        if (runStart < 0)
            return;
        std::sort(runRoles.begin(), runRoles.end());
        Q_EMIT dataChanged(index(static_cast<int>(runStart)), index(static_cast<int>(end - 1)), runRoles);
        runStart = -1;
        runRoles.clear();
    };
    for (qsizetype i = 0; i < kept; ++i) {
        bool changed = false;
        const qsizetype columns = std::max(rows[i].size(), m_rows[i].size());
        for (qsizetype c = 0; c < columns; ++c) {
            // value() gives an invalid QVariant past the end of a row, so rows of different
            // lengths compare without reading out of range.
            if (rows[i].value(c) == m_rows[i].value(c))
                continue;
            changed = true;
            const int role = Qt::UserRole + 1 + static_cast<int>(c);
            if (!runRoles.contains(role))
                runRoles.append(role);
        }
        if (!changed) {
            announce(i);
            continue;
        }
        if (runStart < 0)
            runStart = i;
        // Stored before its run is announced, since views read the new values back while handling
        // dataChanged.
        m_rows[i] = std::move(rows[i]);
    }
    announce(kept);

    if (rows.size() < m_rows.size()) {
        beginRemoveRows({}, static_cast<int>(rows.size()), static_cast<int>(m_rows.size() - 1));
        m_rows.resize(rows.size());
        endRemoveRows();
    } else if (rows.size() > m_rows.size()) {
        beginInsertRows({}, static_cast<int>(m_rows.size()), static_cast<int>(rows.size() - 1));
        for (qsizetype i = m_rows.size(); i < rows.size(); ++i)
            m_rows.append(std::move(rows[i]));
        endInsertRows();
    }
    setCount(count);
}

void RowsModel::setRows(QStringList keys, QList<Row> rows)
{
    if (keys == m_keys && m_spareValues.isEmpty()) {
        setRows(std::move(rows));
        return;
    }
    beginResetModel();
    m_keys = std::move(keys);
    m_rows = std::move(rows);
    endResetModel();
    setCount(m_rows.size());
}

void RowsModel::setCount(qsizetype count)
{
    if (m_count != count) {
        m_count = count;
        Q_EMIT countChanged();
    }
}

QVariant RowsModel::value(int row, const QString &role) const
{
    const qsizetype column = m_roleNames.indexOf(role.toUtf8());
    // Bounded by the count, not by the rows held, so spares cannot be read here.
    if (row < 0 || row >= m_count || column < 0 || column >= m_rows[row].size())
        return {};
    return m_rows[row][column];
}

int RowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : static_cast<int>(m_rows.size()); }

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    // The inverse of roleNames(): column 0 is Qt::UserRole + 1, and lower built-in roles give a
    // negative column and no value.
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= m_rows.size() || column < 0 || column >= m_rows[index.row()].size())
        return {};
    return m_rows[index.row()][column];
}

QHash<int, QByteArray> RowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (qsizetype i = 0; i < m_roleNames.size(); ++i)
        names.insert(Qt::UserRole + 1 + static_cast<int>(i), m_roleNames[i]);
    return names;
}
