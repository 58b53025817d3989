/*
 * Serves sidebar rows to QML and picks the mildest update for a new list. Equal rows cause no
 * signal, rows with the same identities in the same order are refreshed in place, and otherwise
 * the model resets; data then reads each role from the stored row.
 */
#include "calendars/views/CalendarRowModel.h"

#include "calendars/CalendarDisplayColor.h"
#include "calendars/views/SidebarRows.h"

using namespace brisvane;

void CalendarRowModel::setRows(QList<CalendarRow> rows)
{
    if (rows == m_rows)
        return;
    // Kind, caption and identifier make a row's identity. Toggling isVisible or renaming a
    // calendar keeps the shape, while swapping two calendars or adding one does not.
    const bool sameShape = rows.size() == m_rows.size() &&
        std::equal(rows.begin(), rows.end(), m_rows.begin(), [](const CalendarRow &a, const CalendarRow &b) {
                               return a.kind == b.kind && a.accountTitle == b.accountTitle &&
                                   a.calendar.calendarIdentifier == b.calendar.calendarIdentifier;
                           });
    if (sameShape) {
        m_rows = std::move(rows);
        // The list is not empty here, since two empty lists are equal and returned above, so both
        // indexes exist.
        Q_EMIT dataChanged(index(0), index(count() - 1));
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    Q_EMIT countChanged();
}

int CalendarRowModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant CalendarRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const CalendarRow &row = m_rows.at(index.row());
    // The calendar field is meant for calendar rows, so on account rows the roles that read it
    // give an empty value or false.
    const bool isAccount = row.kind == CalendarRow::Kind::account;
    switch (role) {
    case KindRole: return int(isAccount ? Kind::Account : Kind::Calendar);
    case IdentifierRole: return isAccount ? QString() : row.calendar.calendarIdentifier;
    case TitleRole: return isAccount ? row.accountTitle : row.calendar.title;
    case SwatchColorRole: return isAccount ? QColor() : CalendarDisplayColor::of(row.calendar).color();
    case CheckedRole: return row.isVisible;
    case LockedRole: return !isAccount && !row.calendar.allowsContentModifications;
    case MenuTitleRole: return isAccount ? QString() : calendarMenuTitle(row.calendar.entityType, row.calendar.isImmutable);
    }
    return {};
}

QHash<int, QByteArray> CalendarRowModel::roleNames() const
{
    return {
        {KindRole, "kind"},       {IdentifierRole, "identifier"}, {TitleRole, "title"},        {SwatchColorRole, "swatchColor"},
        {CheckedRole, "checked"}, {LockedRole, "locked"},         {MenuTitleRole, "menuTitle"}};
}
