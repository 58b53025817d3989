/*
 * Keeps the state behind a date picker's grid: today, the month shown, the selection and the
 * bounds. Changes of selection go through select(), which clamps the day and turns to its month.
 * The grid is computed from that state on each call, so nothing needs refreshing after a change.
 */
#include "core/DatePickerMonth.h"

#include "core/CivilCalendar.h"

namespace brisvane {

namespace {

QDate firstOfMonth(QDate day) { return QDate(day.year(), day.month(), 1); }

QDate dateIn(const QTimeZone &zone, Instant now)
{
    const CivilDate d = CivilCalendar(zone).date(now);
    return QDate(static_cast<int>(d.year), d.month, d.day);
}

} // namespace

// Members are initialised in the order they are declared: today needs m_zone, as the parameter has
// been moved from, and the month shown needs today.
DatePickerMonth::DatePickerMonth(QTimeZone zone, Qt::DayOfWeek weekStart, Instant now)
    : m_zone(std::move(zone))
    , m_weekStart(weekStart)
    , m_today(dateIn(m_zone, now))
    , m_shown(firstOfMonth(m_today))
{
}

// The month shown and the selection stay as they are when the date changes.
void DatePickerMonth::setNow(Instant now) { m_today = dateIn(m_zone, now); }

void DatePickerMonth::setBounds(QDate minimum, QDate maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    // Selecting again clamps the day, and also turns the grid back to its month.
    if (m_selected.isValid())
        select(m_selected);
}

bool DatePickerMonth::allows(QDate day) const
{
    return day.isValid() && !(m_minimum.isValid() && day < m_minimum) && !(m_maximum.isValid() && day > m_maximum);
}

QDate DatePickerMonth::clamped(QDate day) const
{
    if (m_minimum.isValid() && day < m_minimum)
        return m_minimum;
    if (m_maximum.isValid() && day > m_maximum)
        return m_maximum;
    return day;
}

void DatePickerMonth::showMonth(QDate anyDayOfIt)
{
    if (anyDayOfIt.isValid())
        m_shown = firstOfMonth(anyDayOfIt);
}

// The day before the first is the last of the previous month. With June shown, a minimum of 31 May
// allows the step and 1 June does not.
bool DatePickerMonth::canShowPreviousMonth() const { return !m_minimum.isValid() || m_shown.addDays(-1) >= m_minimum; }

bool DatePickerMonth::canShowNextMonth() const { return !m_maximum.isValid() || m_shown.addMonths(1) <= m_maximum; }

void DatePickerMonth::showPreviousMonth()
{
    if (canShowPreviousMonth())
        m_shown = m_shown.addMonths(-1);
}

void DatePickerMonth::showNextMonth()
{
    if (canShowNextMonth())
        m_shown = m_shown.addMonths(1);
}

void DatePickerMonth::select(QDate day)
{
    m_selected = day.isValid() ? clamped(day) : QDate();
    // After a clear the date is invalid, so the month shown stays.
    showMonth(m_selected);
}

void DatePickerMonth::moveSelection(int days) { select((m_selected.isValid() ? m_selected : clamped(m_today)).addDays(days)); }

std::optional<QDate> DatePickerMonth::choose(QDate day)
{
    // A day out of bounds is refused here, where select() would move it to the nearest bound.
    if (!allows(day))
        return std::nullopt;
    select(day);
    return day;
}

QList<DatePickerDay> DatePickerMonth::days() const
{
    // Days shown ahead of the first. June 2025 starts on a Sunday (7), so a Monday start gives (7
    // - 1 + 7) % 7 = 6. Adding columns keeps the difference from going negative.
    const int before = (m_shown.dayOfWeek() - m_weekStart + columns) % columns;
    const QDate first = m_shown.addDays(-before);
    QList<DatePickerDay> out;
    out.reserve(rows * columns);
    for (int i = 0; i < rows * columns; ++i) {
        const QDate date = first.addDays(i);
        // Comparing months without the year is enough, as the 42 days span far less than a year.
        out.append(DatePickerDay{.date = date,
                                 .inMonth = date.month() == m_shown.month(),
                                 .today = date == m_today,
                                 .selected = date == m_selected,
                                 .enabled = allows(date)});
    }
    return out;
}

} // namespace brisvane
