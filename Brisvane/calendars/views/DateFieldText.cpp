/*
 * Writes an Instant as day or time text and reads such text back, with the given CivilCalendar
 * converting between instants and wall-clock values. The readers also take the current instant,
 * because each field replaces one half of it and keeps the other. Text that cannot be read gives
 * nullopt.
 */
#include "calendars/views/DateFieldText.h"

#include <QDate>
#include <QRegularExpression>

namespace brisvane {

QString dayFieldText(Instant t, const CivilCalendar &calendar)
{
    const CivilDate d = calendar.date(t);
    // Zero padding keeps the width fixed: 5 March 987 becomes 0987-03-05.
    return QStringLiteral("%1-%2-%3")
        .arg(d.year, 4, 10, QLatin1Char('0'))
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.day, 2, 10, QLatin1Char('0'));
}

QString timeFieldText(Instant t, const CivilCalendar &calendar)
{
    return calendar.toLocal(t).time().toString(QStringLiteral("HH:mm"));
}

std::optional<Instant> withDayFieldText(Instant t, const QString &text, const CivilCalendar &calendar)
{
    // Outer spaces and one-digit months or days are accepted, so 2025-3-7 is read, but 25-03-07 is
    // not.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int day = match.captured(3).toInt();
    // A day the month lacks is refused rather than carried into the next month.
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    const QTime time = calendar.toLocal(t).time();
    // Milliseconds return as a fraction of the seconds: 30 s and 250 ms give 30.25.
    return calendar.instant(CivilDate{year, month, day}, time.hour(), time.minute(), time.second() + time.msec() / 1000.0);
}

std::optional<Instant> withTimeFieldText(Instant t, const QString &text, const CivilCalendar &calendar)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    // The pattern lets 24:00 and 12:75 through, so the ranges are checked here.
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return calendar.instant(calendar.date(t), hour, minute, 0);
}

} // namespace brisvane
