#pragma once

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QVariantMap>

// Rows of ready values for one layer of the month grid (cells, bars, captions ...), one
// QVariant per role. A new set of rows updates the rows in place, so a redraw of the same
// lunation touches only what changed and the views keep their delegates.
class MonthRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from the month grid.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using Row = QVariantList; // one value per role, in the order of the role names

    explicit MonthRowsModel(QList<QByteArray> roleNames, QObject *parent = nullptr);

    // Rows that a shorter set leaves over stay as spares, their values changed to these (by
    // role name) so that their delegates draw nothing, and a longer set later reuses the
    // delegates instead of making new ones: a lunation of five rows after one of six, a bar
    // more or less. Without spare values, left-over rows are removed.
    void setSpareValues(const QVariantMap &values);

    void setRows(QList<Row> rows);
    // The rows set last, without spares.
    int count() const { return static_cast<int>(m_count); }
    // The value of a role in one of those rows, by the role's name; invalid when either is
    // missing.
    Q_INVOKABLE QVariant value(int row, const QString &role) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<QByteArray> m_roleNames;
    QList<Row> m_rows; // the rows set last, then any spares
    qsizetype m_count = 0;
    QList<std::pair<qsizetype, QVariant>> m_spareValues; // column, value
};
