#pragma once

#include "platform/calendarstore/StoreCalendar.h"

#include <QAbstractListModel>
#include <QColor>
#include <QtQml/qqmlregistration.h>
#include <vector>

// The calendars a pop-up button offers and the identifier it writes back: one item per
// calendar in the given order, each with its swatch, not grouped by account.
class CalendarPickerModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged)
    // The first item whose identifier is the selection; -1 selects nothing.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(QColor selectedColor READ selectedColor NOTIFY selectedIndexChanged)

public:
    enum Role { IdentifierRole = Qt::UserRole + 1, TitleRole, SwatchColorRole };

    using QAbstractListModel::QAbstractListModel;

    void setCalendars(std::vector<brisvane::StoreCalendar> calendars);
    int count() const { return static_cast<int>(m_calendars.size()); }
    QString selection() const { return m_selection; }
    void setSelection(const QString &identifier);
    int selectedIndex() const;
    QColor selectedColor() const;

    // The user chose an item: its identifier becomes the selection. No item, no change.
    Q_INVOKABLE void choose(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
    void selectionChanged();
    void selectedIndexChanged();

private:
    std::vector<brisvane::StoreCalendar> m_calendars;
    QString m_selection;
};
