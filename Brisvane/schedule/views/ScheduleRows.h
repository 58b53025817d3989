#pragma once

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Rows of ready values for one layer of the schedule (blocks, reminders, stamps, headers),
// one value per role. When the rows keep their keys in the same order only changed rows are
// announced, so delegates (and a press in progress on one) survive a redraw; any other
// change replaces the rows.
class ScheduleRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from the schedule surface.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using Row = QVariantList; // one value per role, in the order of the role names

    explicit ScheduleRows(QList<QByteArray> roleNames, QObject *parent = nullptr);

    // `keys` names each row (a row's identity across redraws).
    void setRows(QStringList keys, QList<Row> rows);
    const QList<Row> &rows() const { return m_rows; }
    const QStringList &keys() const { return m_keys; }
    int count() const { return static_cast<int>(m_rows.size()); }
    // The value of a role in a row, by the role's name; invalid when either is missing.
    Q_INVOKABLE QVariant value(int row, const QString &role) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<QByteArray> m_roleNames;
    QStringList m_keys;
    QList<Row> m_rows;
};
