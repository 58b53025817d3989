/*
 * Converts recurrence rules to and from RRULE text and libical's enums, and checks that a rule's
 * values fit together. Two constant tables drive the lookups in both directions. Writing builds
 * the text by hand, while reading lets libical parse it and then copies the result field by field.
 * Reading does not call isValid, so a rule that parses can still fail that check. Nothing is kept
 * between calls except libical's own error number, which the reader clears before use.
 */
#include "platform/calendarstore/RecurrenceText.h"

#include "core/DayKeys.h"
#include "platform/calendarstore/WallClock.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace brisvane::recurrence {
namespace {

struct FrequencyRow
{
    RecurrenceFrequency ours;
    icalrecurrencetype_frequency ical;
    const char *text;
};
constexpr FrequencyRow kFrequencies[] = {
    {RecurrenceFrequency::daily, ICAL_DAILY_RECURRENCE, "DAILY"},
    {RecurrenceFrequency::weekly, ICAL_WEEKLY_RECURRENCE, "WEEKLY"},
    {RecurrenceFrequency::monthly, ICAL_MONTHLY_RECURRENCE, "MONTHLY"},
    {RecurrenceFrequency::yearly, ICAL_YEARLY_RECURRENCE, "YEARLY"},
};

struct WeekdayRow
{
    int ours;
    icalrecurrencetype_weekday ical;
    const char *code;
};
constexpr WeekdayRow kWeekdays[] = {
    {1, ICAL_SUNDAY_WEEKDAY, "SU"},    {2, ICAL_MONDAY_WEEKDAY, "MO"},   {3, ICAL_TUESDAY_WEEKDAY, "TU"},
    {4, ICAL_WEDNESDAY_WEEKDAY, "WE"}, {5, ICAL_THURSDAY_WEEKDAY, "TH"}, {6, ICAL_FRIDAY_WEEKDAY, "FR"},
    {7, ICAL_SATURDAY_WEEKDAY, "SA"},
};

QString numbers(const QList<int> &values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

// libical keeps these lists in fixed arrays and marks the end with ICAL_RECURRENCE_ARRAY_MAX. The
// size check comes first because a completely filled array may have no end mark.
QList<int> readList(const short *values, int size)
{
    QList<int> out;
    for (int i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        out.push_back(values[i]);
    return out;
}

// An empty list passes, so an unused part does not need a test of its own. With the bounds 1 and
// 31 and negatives allowed, -31 and 31 pass while 0 and 32 fail.
bool allIn(const QList<int> &values, int low, int high, bool allowNegative)
{
    return std::all_of(values.begin(), values.end(), [&](int v) {
        const int magnitude = allowNegative ? std::abs(v) : v;
        return v != 0 && magnitude >= low && magnitude <= high && (allowNegative || v > 0);
    });
}

} // namespace

icalrecurrencetype_frequency icalFrequency(RecurrenceFrequency frequency)
{
    for (const auto &row : kFrequencies)
        if (row.ours == frequency)
            return row.ical;
    // A value outside the table maps to libical's "none" rather than to some default frequency.
    return ICAL_NO_RECURRENCE;
}

std::optional<RecurrenceFrequency> frequencyFromIcal(icalrecurrencetype_frequency frequency)
{
    for (const auto &row : kFrequencies)
        if (row.ical == frequency)
            return row.ours;
    return std::nullopt;
}

icalrecurrencetype_weekday icalWeekday(int dayOfTheWeek)
{
    for (const auto &row : kWeekdays)
        if (row.ours == dayOfTheWeek)
            return row.ical;
    return ICAL_NO_WEEKDAY;
}

int weekdayFromIcal(icalrecurrencetype_weekday weekday)
{
    for (const auto &row : kWeekdays)
        if (row.ical == weekday)
            return row.ours;
    return 0;
}

QString weekdayCode(int dayOfTheWeek)
{
    for (const auto &row : kWeekdays)
        if (row.ours == dayOfTheWeek)
            return QString::fromLatin1(row.code);
    return QString();
}

// Writes what the rule holds without checking it: a frequency missing from the table simply leaves
// FREQ out. Call isValid first where the text has to be a proper RRULE.
QString rruleText(const RecurrenceRule &rule, bool withEnd)
{
    QStringList parts;
    for (const auto &row : kFrequencies)
        if (row.ours == rule.frequency)
            parts << QStringLiteral("FREQ=") + QString::fromLatin1(row.text);
    // RFC 5545 takes a missing INTERVAL as 1, so that value is left out.
    if (rule.interval != 1)
        parts << QStringLiteral("INTERVAL=%1").arg(rule.interval);
    if (withEnd && rule.recurrenceEnd) {
        if (rule.recurrenceEnd->endDate) {
            // UNTIL has whole seconds. Rounding down keeps the written end from passing the real
            // one, also before 1970, where -0.5 becomes -1 and not 0.
            const double unix = std::floor(unixSeconds(*rule.recurrenceEnd->endDate));
            const Instant whole = instantFromUnixSeconds(unix);
            const CivilDate d = utc::date(whole);
            // Seconds since UTC midnight, split below into hours, minutes and seconds: 45296 gives
            // 45296 / 3600 = 12, 754 % 60 = 34 and 45296 % 60 = 56, written as 123456.
            const auto secs = static_cast<qint64>(unix - unixSeconds(utc::startOfDay(whole)));
            parts << QString::asprintf("UNTIL=%04lld%02d%02dT%02lld%02lld%02lldZ", static_cast<long long>(d.year), d.month, d.day,
                                       static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                                       static_cast<long long>(secs % 60));
        } else {
            // The count has meaning only when there is no end date. The same holds in isValid and
            // ruleFromRRule.
            parts << QStringLiteral("COUNT=%1").arg(rule.recurrenceEnd->occurrenceCount);
        }
    }
    if (!rule.daysOfTheWeek.empty()) {
        QStringList days;
        // A week number goes before the code: 2 with weekday 3 gives "2TU", -1 with 6 gives
        // "-1FR". Zero means no position, so the code stands alone.
        for (const auto &d : rule.daysOfTheWeek)
            days << (d.weekNumber != 0 ? QString::number(d.weekNumber) : QString()) + weekdayCode(d.dayOfTheWeek);
        parts << QStringLiteral("BYDAY=") + days.join(QLatin1Char(','));
    }
    if (!rule.daysOfTheMonth.empty())
        parts << QStringLiteral("BYMONTHDAY=") + numbers(rule.daysOfTheMonth);
    if (!rule.daysOfTheYear.empty())
        parts << QStringLiteral("BYYEARDAY=") + numbers(rule.daysOfTheYear);
    if (!rule.weeksOfTheYear.empty())
        parts << QStringLiteral("BYWEEKNO=") + numbers(rule.weeksOfTheYear);
    if (!rule.monthsOfTheYear.empty())
        parts << QStringLiteral("BYMONTH=") + numbers(rule.monthsOfTheYear);
    if (!rule.setPositions.empty())
        parts << QStringLiteral("BYSETPOS=") + numbers(rule.setPositions);
    // Zero means the rule names no first weekday.
    if (rule.firstDayOfTheWeek != 0)
        parts << QStringLiteral("WKST=") + weekdayCode(rule.firstDayOfTheWeek);
    return parts.join(QLatin1Char(';'));
}

std::optional<RecurrenceRule> ruleFromRRule(const QString &text, const QTimeZone &zone)
{
    const QByteArray bytes = text.trimmed().toUtf8();
    if (bytes.isEmpty())
        return std::nullopt;
    // libical's error number keeps its last value until it is cleared. Without this, an error from
    // an earlier call would make the check below refuse a good rule.
    icalerror_clear_errno();
    icalrecurrencetype parsed = icalrecurrencetype_from_string(bytes.constData());
    const auto frequency = frequencyFromIcal(parsed.freq);
    if (!frequency || icalerrno != ICAL_NO_ERROR)
        return std::nullopt;
    // An unused list has the end mark in its first place. Rules with times of day or another
    // calendar scale are refused, because dropping those parts would change which occurrences they
    // give.
    if (parsed.by_second[0] != ICAL_RECURRENCE_ARRAY_MAX || parsed.by_minute[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        parsed.by_hour[0] != ICAL_RECURRENCE_ARRAY_MAX || parsed.rscale)
        return std::nullopt;
    RecurrenceRule rule;
    rule.frequency = *frequency;
    rule.interval = parsed.interval;
    // libical fills in Monday when WKST is absent, so the parsed value cannot tell a default from
    // a choice. Searching the text keeps 0 for "not given".
    if (text.contains(QLatin1String("WKST="), Qt::CaseInsensitive))
        rule.firstDayOfTheWeek = weekdayFromIcal(parsed.week_start);
    // libical packs weekday and position into one number, and its two helpers take them apart:
    // "-1FR" becomes weekday 6 with week number -1.
    for (int i = 0; i < ICAL_BY_DAY_SIZE && parsed.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        rule.daysOfTheWeek.push_back({weekdayFromIcal(icalrecurrencetype_day_day_of_week(parsed.by_day[i])),
                                      icalrecurrencetype_day_position(parsed.by_day[i])});
    rule.daysOfTheMonth = readList(parsed.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    rule.monthsOfTheYear = readList(parsed.by_month, ICAL_BY_MONTH_SIZE);
    rule.weeksOfTheYear = readList(parsed.by_week_no, ICAL_BY_WEEKNO_SIZE);
    rule.daysOfTheYear = readList(parsed.by_year_day, ICAL_BY_YEARDAY_SIZE);
    rule.setPositions = readList(parsed.by_set_pos, ICAL_BY_SETPOS_SIZE);
    // libical leaves the count at 0 when there is no COUNT, so a positive one decides the kind of
    // end.
    if (parsed.count > 0) {
        rule.recurrenceEnd = RecurrenceEnd{std::nullopt, parsed.count};
    } else if (!icaltime_is_null_time(parsed.until)) {
        const icaltimetype u = parsed.until;
        // The parsed fields are first read as if they were UTC. A date alone becomes 23:59:59, so
        // that an instance at any hour of that day still falls before the end.
        const Instant fields = u.is_date ? utc::instant(u.year, u.month, u.day, 23, 59, 59)
                                         : utc::instant(u.year, u.month, u.day, u.hour, u.minute, u.second);
        const bool isUtc = !u.is_date && icaltime_is_utc(u);
        // Without "Z" the same seconds are taken as a wall-clock reading and moved into the zone.
        // UNTIL=20240305 in a zone five hours behind UTC ends at 04:59:59 UTC on 6 March.
        rule.recurrenceEnd = RecurrenceEnd{isUtc ? fields : wallclock::toInstant(referenceSeconds(fields), zone), 0};
    }
    return rule;
}

bool isValid(const RecurrenceRule &rule)
{
    using F = RecurrenceFrequency;
    const F f = rule.frequency;
    // An enum can hold a number outside its named values, for example after a cast, so the
    // frequency is checked too.
    if (f != F::daily && f != F::weekly && f != F::monthly && f != F::yearly)
        return false;
    // The interval has to fit a signed 16-bit number. For the first weekday, 0 is allowed and
    // means unset.
    if (rule.interval < 1 || rule.interval > 32767 || rule.firstDayOfTheWeek < 0 || rule.firstDayOfTheWeek > 7)
        return false;
    for (const auto &d : rule.daysOfTheWeek) {
        if (d.dayOfTheWeek < 1 || d.dayOfTheWeek > 7 || std::abs(d.weekNumber) > 53)
            return false;
        // A position such as the second Tuesday needs a month or a year to count within.
        if (d.weekNumber != 0 && f != F::monthly && f != F::yearly)
            return false;
    }
    if (!allIn(rule.daysOfTheMonth, 1, 31, true) || !allIn(rule.monthsOfTheYear, 1, 12, false) ||
        !allIn(rule.weeksOfTheYear, 1, 53, true) || !allIn(rule.daysOfTheYear, 1, 366, true) ||
        !allIn(rule.setPositions, 1, 366, true))
        return false;
    // RFC 5545 bars days of the month from weekly rules, and the checks below keep weeks and days
    // of the year to yearly ones.
    if (!rule.daysOfTheMonth.empty() && f == F::weekly)
        return false;
    if (!rule.weeksOfTheYear.empty() && f != F::yearly)
        return false;
    if (!rule.daysOfTheYear.empty() && f != F::yearly)
        return false;
    // Set positions pick from the set that the other parts make, so they need at least one of
    // those parts.
    const bool hasOtherParts = !rule.daysOfTheWeek.empty() || !rule.daysOfTheMonth.empty() || !rule.monthsOfTheYear.empty() ||
        !rule.weeksOfTheYear.empty() || !rule.daysOfTheYear.empty();
    if (!rule.setPositions.empty() && !hasOtherParts)
        return false;
    if (rule.recurrenceEnd) {
        // An end date takes precedence, and then the count is not looked at. Without a date the
        // count must be at least 1.
        if (rule.recurrenceEnd->endDate ? !isFinite(*rule.recurrenceEnd->endDate) : rule.recurrenceEnd->occurrenceCount < 1)
            return false;
    }
    return true;
}

} // namespace brisvane::recurrence
