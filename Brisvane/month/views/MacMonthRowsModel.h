#pragma once

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Rows of ready values for one layer of the month grid (cells, bars, captions ...), one
// QVariant per role. A new set of rows updates the rows in place, so a redraw of the same
// lunation touches only what changed and the views keep their delegates.
class MacMonthRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from the month grid.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using Row = QVariantList; // one value per role, in the order of the role names

    explicit MacMonthRowsModel(QList<QByteArray> roleNames, QObject *parent = nullptr);

    void setRows(QList<Row> rows);
    const QList<Row> &rows() const { return m_rows; }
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
    QList<Row> m_rows;
};
