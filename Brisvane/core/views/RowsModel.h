#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Rows of ready values for one layer of a view (month cells, bars, captions; schedule
// blocks, reminders, stamps ...), one QVariant per role. A new set of rows updates the rows
// in place, so a redraw touches only what changed and the views keep their delegates.
class RowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from a view model.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using Row = QVariantList; // one value per role, in the order of the role names

    explicit RowsModel(QList<QByteArray> roleNames, QObject *parent = nullptr);

    // Rows that a shorter set leaves over stay as spares, their values changed to these (by
    // role name) so that their delegates draw nothing, and a longer set later reuses the
    // delegates instead of making new ones: a lunation of five rows after one of six, a bar
    // more or less. Without spare values, left-over rows are removed.
    void setSpareValues(const QVariantMap &values);

    // Rows by position: row i of the new set updates row i.
    void setRows(QList<Row> rows);
    // Rows named by `keys` (a row's identity across redraws): when the keys stay the same, in
    // the same order, only changed rows are announced, so delegates (and a press in progress
    // on one) survive; any other change replaces the rows.
    void setRows(QStringList keys, QList<Row> rows);

    // The rows set last, without spares.
    int count() const { return static_cast<int>(m_count); }
    const QStringList &keys() const { return m_keys; }
    // The value of a role in one of those rows, by the role's name; invalid when either is
    // missing.
    Q_INVOKABLE QVariant value(int row, const QString &role) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    void setCount(qsizetype count);

    QList<QByteArray> m_roleNames;
    QStringList m_keys;
    QList<Row> m_rows; // the rows set last, then any spares
    qsizetype m_count = 0;
    QList<std::pair<qsizetype, QVariant>> m_spareValues; // column, value
};
