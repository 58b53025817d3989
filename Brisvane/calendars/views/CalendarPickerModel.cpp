/*
 * Lists calendars for a pop-up button and keeps the chosen identifier. The selection is stored as
 * an identifier rather than a row, and the index and colour are looked up from it on each read, so
 * it survives a new calendar list.
 */
#include "calendars/views/CalendarPickerModel.h"

#include "calendars/CalendarDisplayColor.h"

using namespace brisvane;

void CalendarPickerModel::setCalendars(std::vector<StoreCalendar> calendars)
{
    beginResetModel();
    m_calendars = std::move(calendars);
    endResetModel();
    Q_EMIT countChanged();
    // The selection is untouched, but its row may have moved: if its calendar was at row 2 and one
    // before it is gone, selectedIndex becomes 1.
    Q_EMIT selectedIndexChanged();
}

void CalendarPickerModel::setSelection(const QString &identifier)
{
    if (identifier == m_selection)
        return;
    m_selection = identifier;
    Q_EMIT selectionChanged();
    Q_EMIT selectedIndexChanged();
}

int CalendarPickerModel::selectedIndex() const
{
    for (int row = 0; row < count(); ++row)
        if (m_calendars[static_cast<std::size_t>(row)].calendarIdentifier == m_selection)
            return row;
    return -1;
}

QColor CalendarPickerModel::selectedColor() const
{
    const int row = selectedIndex();
    // An invalid colour stands for no selection or one that is not in the list.
    return row < 0 ? QColor() : CalendarDisplayColor::of(m_calendars[static_cast<std::size_t>(row)]).color();
}

void CalendarPickerModel::choose(int row)
{
    if (row < 0 || row >= count())
        return;
    setSelection(m_calendars[static_cast<std::size_t>(row)].calendarIdentifier);
}

// The list is flat, so a valid parent has no children.
int CalendarPickerModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant CalendarPickerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const StoreCalendar &calendar = m_calendars[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IdentifierRole: return calendar.calendarIdentifier;
    case TitleRole: return calendar.title;
    case SwatchColorRole: return CalendarDisplayColor::of(calendar).color();
    }
    return {};
}

QHash<int, QByteArray> CalendarPickerModel::roleNames() const
{
    return {{IdentifierRole, "identifier"}, {TitleRole, "title"}, {SwatchColorRole, "swatchColor"}};
}
