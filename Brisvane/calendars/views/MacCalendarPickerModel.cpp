/*
 * Offers calendars as picker rows and remembers the choice by identifier, not by row. The selected
 * index and colour are searched for on each call, so the choice survives a new list and may name a
 * calendar that is not in it.
 */
#include "calendars/views/MacCalendarPickerModel.h"

#include "calendars/MacCalendarColor.h"

using namespace brisvane;

void MacCalendarPickerModel::setCalendars(std::vector<StoreCalendar> calendars)
{
    beginResetModel();
    m_calendars = std::move(calendars);
    endResetModel();
    Q_EMIT countChanged();
    // The identifier is unchanged but its row may differ: with B selected, replacing A, B by B, C
    // moves the index from 1 to 0.
    Q_EMIT selectedIndexChanged();
}

void MacCalendarPickerModel::setSelection(const QString &identifier)
{
    if (identifier == m_selection)
        return;
    m_selection = identifier;
    Q_EMIT selectionChanged();
    Q_EMIT selectedIndexChanged();
}

// The first match wins; -1 means that the selection is not listed, and selectedColor then returns
// an invalid colour.
int MacCalendarPickerModel::selectedIndex() const
{
    for (int row = 0; row < count(); ++row)
        if (m_calendars[static_cast<std::size_t>(row)].calendarIdentifier == m_selection)
            return row;
    return -1;
}

QColor MacCalendarPickerModel::selectedColor() const
{
    const int row = selectedIndex();
    return row < 0 ? QColor() : MacCalendarColor::of(m_calendars[static_cast<std::size_t>(row)]).color();
}

void MacCalendarPickerModel::choose(int row)
{
    // A row out of range, such as -1 for no choice, leaves the selection as it was.
    if (row < 0 || row >= count())
        return;
    setSelection(m_calendars[static_cast<std::size_t>(row)].calendarIdentifier);
}

int MacCalendarPickerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant MacCalendarPickerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const StoreCalendar &calendar = m_calendars[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IdentifierRole:
        return calendar.calendarIdentifier;
    case TitleRole:
        return calendar.title;
    case SwatchColorRole:
        return MacCalendarColor::of(calendar).color();
    }
    return {};
}

QHash<int, QByteArray> MacCalendarPickerModel::roleNames() const
{
    return {{IdentifierRole, "identifier"}, {TitleRole, "title"}, {SwatchColorRole, "swatchColor"}};
}
