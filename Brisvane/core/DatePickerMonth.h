#pragma once

#include "core/Instant.h"

#include <QDate>
#include <QList>
#include <QTimeZone>
#include <optional>

namespace brisvane {

// One cell of a date picker's month grid.
struct DatePickerDay
{
    QDate date;
    bool inMonth = false; // of the month shown, not the days before or after it
    bool today = false;
    bool selected = false;
    bool enabled = true; // inside the bounds
    bool operator==(const DatePickerDay &) const = default;
};

// The rules of a date picker: the month shown as a grid of whole weeks, the selected day,
// today in an explicit zone, and optional first and last days that may be chosen. Days are
// calendar dates, so a day with a clock change is one cell like any other.
class DatePickerMonth
{
public:
    static constexpr int columns = 7;
    // Always six weeks, so the grid keeps its size from month to month.
    static constexpr int rows = 6;

    // Today is the date `now` has in `zone`, not in the machine's zone. Shows today's month.
    DatePickerMonth(QTimeZone zone, Qt::DayOfWeek weekStart, Instant now);

    const QTimeZone &timeZone() const { return m_zone; }
    Qt::DayOfWeek weekStart() const { return m_weekStart; }
    QDate today() const { return m_today; }
    void setNow(Instant now);

    // An invalid date leaves that side open. A selection outside the new bounds is brought in.
    void setBounds(QDate minimum, QDate maximum);
    QDate minimum() const { return m_minimum; }
    QDate maximum() const { return m_maximum; }
    bool allows(QDate day) const;

    // The first day of the month shown.
    QDate shownMonth() const { return m_shown; }
    void showMonth(QDate anyDayOfIt);
    // Only towards a month that holds a day inside the bounds.
    bool canShowPreviousMonth() const;
    bool canShowNextMonth() const;
    void showPreviousMonth();
    void showNextMonth();

    // Invalid when nothing is selected.
    QDate selected() const { return m_selected; }
    // Selects the day, brought inside the bounds, and shows its month; an invalid date clears.
    void select(QDate day);
    // Moves the selection by whole days (arrow keys: 1 a day, 7 a week), starting from today
    // when nothing is selected, and stopping at the bounds.
    void moveSelection(int days);
    // The day, selected and shown, when it may be chosen; none when it lies outside the bounds.
    std::optional<QDate> choose(QDate day);

    // rows * columns days, a week a row, each row starting on the week start; the first row
    // holds the first of the month.
    QList<DatePickerDay> days() const;

private:
    QDate clamped(QDate day) const;

    QTimeZone m_zone;
    Qt::DayOfWeek m_weekStart;
    QDate m_today;
    QDate m_shown;
    QDate m_selected;
    QDate m_minimum;
    QDate m_maximum;
};

} // namespace brisvane
