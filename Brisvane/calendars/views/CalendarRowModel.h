#pragma once

#include "platform/calendarstore/StoreCalendar.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// One line of the calendar sidebar: an account's caption, or a calendar or reminder list
// with its checkbox.
struct CalendarRow
{
    enum class Kind { account, calendar };
    Kind kind = Kind::calendar;
    QString accountTitle; // account rows
    brisvane::StoreCalendar calendar; // calendar rows
    bool isVisible = true;
    bool operator==(const CalendarRow &) const = default;
};

// The rows of one part of the sidebar, as QML draws them.
class CalendarRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from the sidebar.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // The "kind" of a row.
    enum class Kind { Account, Calendar };
    Q_ENUM(Kind)
    enum Role { KindRole = Qt::UserRole + 1, IdentifierRole, TitleRole, SwatchColorRole, CheckedRole, LockedRole, MenuTitleRole };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return static_cast<int>(m_rows.size()); }
    const QList<CalendarRow> &rows() const { return m_rows; }
    // Changes only what differs, so a redraw keeps the rows that stay.
    void setRows(QList<CalendarRow> rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<CalendarRow> m_rows;
};
