/*
 * Turns the raw values of an event form into values ready for the store, or into the first error
 * that stops them. prepare() passes the input through one helper per topic; the helpers share no
 * state, and each gives back a checked value or an error. The order matters: the zone picks the
 * calendar, the calendar cuts all-day dates to midnight, and the resulting start is what a repeat
 * end is measured against.
 */
#include "editor/PreparedEventEdit.h"

#include "core/CivilCalendar.h"
#include "core/ZoneIdentifiers.h"
#include "editor/KnownTimeZone.h"

namespace brisvane {
namespace {

using Prepared = Result<PreparedEventEdit, CalendarSaveError>;
using Error = CalendarSaveError;

template <typename T>
using Checked = Result<T, CalendarSaveError>;

Checked<std::optional<QUrl>> preparedURL(const QString &rawURL)
{
    const QString trimmed = rawURL.trimmed();
    if (trimmed.isEmpty())
        return std::optional<QUrl>();
    const QUrl url(trimmed);
    // A bare word such as "meeting" parses as a valid relative URL, so the scheme test is what
    // turns it away.
    if (!url.isValid() || url.scheme().isEmpty())
        return Checked<std::optional<QUrl>>::failure(Error::invalidURL);
    return std::optional<QUrl>(url);
}

Checked<std::optional<QString>> preparedZone(const AdvancedEventEdit &edit, const std::optional<QString> &original)
{
    switch (edit.timeZoneChoice) {
    case TimeZoneChoice::keep:
        // A stored zone we cannot name is left as it is; the edit works in the system zone.
        if (original && isKnownTimeZone(*original))
            return original;
        return std::optional<QString>();
    case TimeZoneChoice::floating: return std::optional<QString>();
    case TimeZoneChoice::specific:
        if (!isKnownTimeZone(edit.timeZoneIdentifier))
            return Checked<std::optional<QString>>::failure(Error::invalidTimeZone);
        return std::optional<QString>(edit.timeZoneIdentifier);
    }
    // Reached only for a value that none of the cases name; it is treated as floating.
    return std::optional<QString>();
}

using Rules = std::optional<QList<RecurrenceRule>>;

Checked<Rules> preparedRules(const AdvancedEventEdit &edit, Instant start, const CivilCalendar &calendar)
{
    const std::optional<RecurrenceFrequency> freq = frequency(edit.repeatChoice);
    // Keep has to be told apart before a missing frequency is read as "no repeat", since that
    // answer is an empty list and would remove the stored rules.
    if (edit.repeatChoice == RepeatChoice::keep)
        return Rules();
    if (!freq)
        return Rules(QList<RecurrenceRule>());
    if (edit.repeatInterval < 1)
        return Checked<Rules>::failure(Error::invalidRepeat);

    RecurrenceRule rule;
    rule.frequency = *freq;
    rule.interval = edit.repeatInterval;
    switch (edit.repeatEnd) {
    case RepeatEndChoice::never: break;
    case RepeatEndChoice::onDate: {
        if (!isFinite(edit.repeatEndDate))
            return Checked<Rules>::failure(Error::invalidRepeatEnd);
        // Going through the next midnight, not 24 hours ahead, keeps this right on days that a
        // clock change makes shorter or longer.
        const std::optional<Instant> dayAfter = calendar.startOfDayAdding(edit.repeatEndDate, 1);
        // An end on the start's own day is allowed. With a start on 10 March at 09:00, the end day
        // 10 March gives 11 March 00:00 and passes, while 9 March gives 10 March 00:00 and is
        // refused.
        if (!dayAfter || !(*dayAfter > start))
            return Checked<Rules>::failure(Error::invalidRepeatEnd);
        // The last second of the chosen day, so the whole day is included.
        rule.recurrenceEnd = RecurrenceEnd{*dayAfter - Seconds(1), 0};
        break;
    }
    case RepeatEndChoice::afterCount:
        if (edit.repeatCount < 1)
            return Checked<Rules>::failure(Error::invalidRepeatEnd);
        rule.recurrenceEnd = RecurrenceEnd{std::nullopt, edit.repeatCount};
        break;
    }
    if (edit.repeatChoice == RepeatChoice::weekly) {
        // The set is sorted, so its first and last members bound all the others. The empty test
        // must come first, because an empty set has neither.
        if (edit.repeatWeekdays.empty() || *edit.repeatWeekdays.begin() < 1 || *edit.repeatWeekdays.rbegin() > 7)
            return Checked<Rules>::failure(Error::invalidRepeat);
        for (int weekday : edit.repeatWeekdays)
            rule.daysOfTheWeek.append(RecurrenceDayOfWeek{weekday, 0});
    }
    return Rules(QList<RecurrenceRule>{rule});
}

using Alarms = std::optional<QList<Alarm>>;

Checked<Alarms> preparedAlarms(const AdvancedEventEdit &edit)
{
    switch (edit.alertChoice) {
    case AlertChoice::keep: return Alarms();
    case AlertChoice::none: return Alarms(QList<Alarm>());
    case AlertChoice::replace: break;
    }
    QList<Alarm> alarms;
    // Replacing with no alerts entered gives an empty list, the same result as choosing none.
    for (const AlertEdit &alert : edit.alerts) {
        Alarm alarm;
        if (alert.timing == AlertTiming::absolute) {
            if (!isFinite(alert.date))
                return Checked<Alarms>::failure(Error::invalidAlert);
            alarm.absoluteDate = alert.date;
        } else {
            // The minutes hold only the distance and the timing gives the direction: 15 before
            // becomes -900 seconds, 15 after becomes 900. The product is tested as well, since a
            // huge but finite number of minutes can overflow to infinity.
            const double seconds = alert.minutes * 60.0;
            if (!std::isfinite(alert.minutes) || alert.minutes < 0 || !std::isfinite(seconds))
                return Checked<Alarms>::failure(Error::invalidAlert);
            // No negative zero: 0 minutes before reads as "At event time".
            alarm.relativeOffset = (alert.timing == AlertTiming::before && seconds != 0) ? -seconds : seconds;
        }
        alarms.append(alarm);
    }
    return Alarms(alarms);
}

} // namespace

Prepared PreparedEventEdit::prepare(Instant start, Instant end, bool allDay, const QString &rawURL, const AdvancedEventEdit &edit,
                                    const std::optional<QString> &originalTimeZone, int supportedAvailability)
{
    PreparedEventEdit prepared;

    const auto url = preparedURL(rawURL);
    if (!url)
        return Prepared::failure(url.error());
    prepared.url = url.value();

    const auto zone = preparedZone(edit, originalTimeZone);
    if (!zone)
        return Prepared::failure(zone.error());
    prepared.timeZone = zone.value();
    // applyAdvanced() writes the zone only when this is set, so a none from keep leaves the stored
    // zone alone while a none from floating clears it.
    prepared.replacesTimeZone = edit.timeZoneChoice != TimeZoneChoice::keep;

    const CivilCalendar calendar(zone.value() ? zoneids::zone(*zone.value()) : QTimeZone::systemTimeZone());

    if (!isFinite(start) || !isFinite(end))
        return Prepared::failure(Error::invalidDates);
    // An all-day end must fall on a later day than the start: 5 May 09:00 to 6 May 17:00 becomes
    // midnight to midnight, but two times on 5 May collapse to the same instant and fail the check
    // below.
    prepared.start = allDay ? calendar.startOfDay(start) : start;
    prepared.end = allDay ? calendar.startOfDay(end) : end;
    if (!(prepared.end > prepared.start))
        return Prepared::failure(Error::invalidDates);

    const auto rules = preparedRules(edit, prepared.start, calendar);
    if (!rules)
        return Prepared::failure(rules.error());
    prepared.recurrenceRules = rules.value();

    const auto alarms = preparedAlarms(edit);
    if (!alarms)
        return Prepared::failure(alarms.error());
    prepared.alarms = alarms.value();

    if (edit.availabilityChoice != AvailabilityChoice::keep) {
        // Comparing with the whole mask, not with zero, demands that each bit of the choice is
        // supported. A kept availability skips this test.
        const int bit = mask(edit.availabilityChoice);
        if ((supportedAvailability & bit) != bit)
            return Prepared::failure(Error::unsupportedAvailability);
        prepared.availability = value(edit.availabilityChoice);
    }
    return prepared;
}

Instant PreparedEventEdit::civilDate(Instant t, const QTimeZone &from, const QTimeZone &to)
{
    if (!isFinite(t))
        return t;
    // The date is read in one zone and its midnight taken in the other: 2 June 23:00 in New York
    // gives 2 June 00:00 in Tokyo, although that instant is already 3 June there.
    return CivilCalendar(to).startOfDay(CivilCalendar(from).date(t)).value_or(t);
}

} // namespace brisvane
