/*
 * Feeds a date picker's grid from a DatePickerMonth and passes days in and out as ISO text, empty
 * for none. Two states are kept apart: the value, which only setValue changes, and the month
 * object with its selection, shown month and bounds, which moves as the user browses. After a
 * change to the month, publish rebuilds the rows and emits gridChanged. Choosing a day emits
 * chosen and leaves the value to whoever handles that signal.
 */
#include "core/views/DatePickerModel.h"

#include "core/DatePickerTexts.h"

#include <QLocale>

using namespace brisvane;

namespace {

std::function<Instant()> &testClock()
{
    // One clock for the whole process; while the function is empty, the real time is used.
    static std::function<Instant()> now;
    return now;
}

Instant now() { return testClock() ? testClock()() : currentInstant(); }

QDate dayFromText(const QString &text) { return text.isEmpty() ? QDate() : QDate::fromString(text, Qt::ISODate); }

QString dayText(QDate day) { return day.isValid() ? day.toString(Qt::ISODate) : QString(); }

QTimeZone zoneNamed(const QString &id)
{
    const QTimeZone zone(id.toUtf8());
    // An empty or unknown name falls back to the system zone.
    return !id.isEmpty() && zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

} // namespace

DatePickerModel::DatePickerModel(QObject *parent)
    : QObject(parent)
    , m_month(QTimeZone::systemTimeZone(), QLocale().firstDayOfWeek(), now())
    , m_days({"day", "number", "inMonth", "today", "selected", "allowed"})
{
    // Fills the grid before a property is set.
    publish();
}

void DatePickerModel::setClockForTesting(std::function<Instant()> now) { testClock() = std::move(now); }

void DatePickerModel::setTimeZone(const QString &id)
{
    if (id == m_zoneId)
        return;
    m_zoneId = id;
    remake();
    Q_EMIT timeZoneChanged();
}

void DatePickerModel::setWeekStart(int day)
{
    // 0 stands for the locale's first day and 1 to 7 for Monday to Sunday, as in Qt::DayOfWeek;
    // other numbers are ignored.
    if (day < 0 || day > 7 || day == m_weekStart)
        return;
    m_weekStart = day;
    remake();
    Q_EMIT weekStartChanged();
}

Qt::DayOfWeek DatePickerModel::effectiveWeekStart() const
{
    return m_weekStart == 0 ? QLocale().firstDayOfWeek() : static_cast<Qt::DayOfWeek>(m_weekStart);
}

void DatePickerModel::remake()
{
    // The zone and week start are given when the month is made, so a new one is built and takes
    // over the old state. The shown month is set last, so that it holds whatever the selection
    // did.
    DatePickerMonth month(zoneNamed(m_zoneId), effectiveWeekStart(), now());
    month.setBounds(m_month.minimum(), m_month.maximum());
    month.select(m_month.selected());
    month.showMonth(m_month.shownMonth());
    m_month = month;
    publish();
}

QString DatePickerModel::value() const { return dayText(m_value); }

void DatePickerModel::setValue(const QString &day)
{
    const QDate date = dayFromText(day);
    // Two invalid dates are equal, so clearing an empty value, or giving it unreadable text, emits
    // nothing.
    if (date == m_value)
        return;
    m_value = date;
    m_month.select(m_value);
    publish();
    Q_EMIT valueChanged();
}

QString DatePickerModel::valueText() const { return datePickerFieldText(m_value, QLocale()); }

QString DatePickerModel::minimumDay() const { return dayText(m_month.minimum()); }

void DatePickerModel::setMinimumDay(const QString &day)
{
    const QDate date = dayFromText(day);
    if (date == m_month.minimum())
        return;
    m_month.setBounds(date, m_month.maximum());
    publish();
    Q_EMIT boundsChanged();
}

QString DatePickerModel::maximumDay() const { return dayText(m_month.maximum()); }

void DatePickerModel::setMaximumDay(const QString &day)
{
    const QDate date = dayFromText(day);
    if (date == m_month.maximum())
        return;
    m_month.setBounds(m_month.minimum(), date);
    publish();
    Q_EMIT boundsChanged();
}

QString DatePickerModel::selectedDay() const { return dayText(m_month.selected()); }

QString DatePickerModel::title() const { return datePickerMonthTitle(m_month.shownMonth(), QLocale()); }

QStringList DatePickerModel::weekdayInitials() const { return datePickerWeekdayInitials(m_month.weekStart(), QLocale()); }

void DatePickerModel::reset()
{
    // The clock is read again because the day may have changed since the last use. Selecting the
    // value then drops a selection that was moved but not chosen.
    m_month.setNow(now());
    m_month.select(m_value);
    // Without a value there is no day to lead to a month, so today's is shown.
    if (!m_value.isValid())
        m_month.showMonth(m_month.today());
    publish();
}

void DatePickerModel::showPreviousMonth()
{
    m_month.showPreviousMonth();
    publish();
}

void DatePickerModel::showNextMonth()
{
    m_month.showNextMonth();
    publish();
}

void DatePickerModel::moveSelection(int days)
{
    m_month.moveSelection(days);
    publish();
}

bool DatePickerModel::choose(const QString &day)
{
    // A refused day returns false with no signal. For an accepted one the grid is published first,
    // so handlers of chosen find it up to date.
    const auto chosenDay = m_month.choose(dayFromText(day));
    if (!chosenDay)
        return false;
    publish();
    Q_EMIT chosen(dayText(*chosenDay));
    return true;
}

bool DatePickerModel::chooseSelected() { return choose(selectedDay()); }

bool DatePickerModel::chooseAt(int cell)
{
    // The cell is an index into the same list, in the same order, that publish makes its rows
    // from.
    const QList<DatePickerDay> days = m_month.days();
    return cell >= 0 && cell < days.size() && choose(dayText(days[cell].date));
}

void DatePickerModel::publish()
{
    const QLocale locale;
    QList<RowsModel::Row> rows;
    // The values must keep the order of the column names given to m_days in the constructor.
    for (const DatePickerDay &d : m_month.days())
        rows.append({dayText(d.date), locale.toString(d.date.day()), d.inMonth, d.today, d.selected, d.enabled});
    m_days.setRows(std::move(rows));
    Q_EMIT gridChanged();
}
