/*
 * Turns instants into wall-clock readings of one zone and wall-clock readings back into instants.
 * In UTC it relies on the plain day arithmetic of the utc helpers; other zones go through Qt's
 * offset tables. Steps of days and months take the local reading apart into a day number and a
 * time of day, shift the day, and hand both to instant(), where resolveWall() settles skipped and
 * repeated times. The start-of-day functions also go through instant(), so clock changes are
 * handled in one place. The last function writes a date as text through ICU.
 */
#include "core/CivilCalendar.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace brisvane {

CivilCalendar::CivilCalendar(QTimeZone zone, QLocale locale)
    : m_zone(std::move(zone))
    , m_locale(std::move(locale))
{
    // An invalid zone becomes UTC here, so the offset lookups below can count on a valid one.
    if (!m_zone.isValid())
        m_zone = QTimeZone::utc();
    // Kept as a flag because nearly every method branches on it. It follows from the zone, so
    // operator== can leave it out.
    m_isUtc = m_zone == QTimeZone::utc() || (m_zone.id() == "UTC");
}

CivilCalendar CivilCalendar::utc() { return CivilCalendar(QTimeZone::utc(), QLocale()); }

CivilCalendar CivilCalendar::current() { return CivilCalendar(QTimeZone::systemTimeZone(), QLocale::system()); }

QDateTime CivilCalendar::toLocal(Instant t) const { return toDateTime(t).toTimeZone(m_zone); }

QString dayKey(Instant t, const CivilCalendar &calendar) { return dayKey(calendar.date(t)); }

CivilDate CivilCalendar::date(Instant t) const
{
    if (m_isUtc)
        return utc::date(t);
    const QDate d = toLocal(t).date();
    return {d.year(), d.month(), d.day()};
}

int CivilCalendar::weekday(Instant t) const
{
    if (m_isUtc)
        return utc::weekday(t);
    // Qt counts Monday as 1 and Sunday as 7: Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
    return toLocal(t).date().dayOfWeek() % 7 + 1;
}

namespace {

constexpr qint64 kMsPerDay = 86'400'000;

int offsetAt(const QTimeZone &zone, qint64 msecs)
{
    return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()));
}

// The instant of a wall-clock reading (given as if it were UTC): of the offsets in force a
// day either side, the earlier pass when both fit, and the offset before a gap when none
// does, which moves a skipped time forward by the gap.
qint64 resolveWall(const QTimeZone &zone, qint64 wall)
{
    // A day either side brackets a nearby clock change whichever way the zone lies from UTC.
    // Offsets are in seconds, wall times in milliseconds.
    const int before = offsetAt(zone, wall - kMsPerDay);
    const int after = offsetAt(zone, wall + kMsPerDay);
    const qint64 first = wall - qint64(before) * 1000;
    const qint64 second = wall - qint64(after) * 1000;
    // A candidate fits when the zone really has, at that instant, the offset used to compute it.
    // Take a change from +1 h to +2 h at 01:00 UTC: wall time 02:30 gives 01:30 UTC and 00:30 UTC,
    // and neither fits. The first is returned, which the clock shows as 03:30.
    const bool firstFits = offsetAt(zone, first) == before;
    const bool secondFits = offsetAt(zone, second) == after;
    // Away from a change both are the same instant. When the clock goes back from +2 h to +1 h at
    // 01:00 UTC, 02:30 fits as 00:30 and 01:30 UTC, and the smaller is the first pass.
    if (firstFits && secondFits)
        return std::min(first, second);
    if (secondFits)
        return second;
    return first;
}

bool inQtRange(qint64 year) { return year > -100000 && year < 100000; }

} // namespace

std::optional<Instant> CivilCalendar::instant(const CivilDate &date, int hour, int minute, double second) const
{
    // The day number absorbs months and days out of range, so the checks below see the carried
    // date.
    const qint64 dayNumber = utc::daysFromCivil(date.year, date.month, date.day);
    const double wallSeconds = static_cast<double>(dayNumber) * kSecondsPerDay + hour * 3600.0 + minute * 60.0 + second;
    if (!std::isfinite(wallSeconds))
        return std::nullopt;
    if (m_isUtc)
        return instantFromUnixSeconds(wallSeconds);
    // Checked on the normalised year, since a large month or day can push the date out of range
    // even when date.year is small.
    if (!inQtRange(utc::civilFromDays(dayNumber).year))
        return std::nullopt;
    const double wallMs = wallSeconds * 1000.0;
    // The zone lookup takes whole milliseconds; the fraction is added back at the end. Rounding
    // down keeps that fraction from 0 up to 1 before 1970 too.
    const qint64 whole = static_cast<qint64>(std::floor(wallMs));
    const qint64 resolved = resolveWall(m_zone, whole);
    return instantFromUnixSeconds((static_cast<double>(resolved) + (wallMs - static_cast<double>(whole))) / 1000.0);
}

std::optional<Instant> CivilCalendar::startOfDay(const CivilDate &date) const
{
    const qint64 dayNumber = utc::daysFromCivil(date.year, date.month, date.day);
    // Normalised before use, so that a carried date such as day 0 can be compared with the date
    // read back.
    const auto start = instant(utc::civilFromDays(dayNumber), 0, 0);
    // A zone that skips the whole day moves its midnight into the next one.
    if (!start || this->date(*start) != utc::civilFromDays(dayNumber))
        return std::nullopt;
    return start;
}

Instant CivilCalendar::startOfDay(Instant t) const
{
    if (m_isUtc)
        return utc::startOfDay(t);
    // Without a start for that date, for instance when its year is out of range, the instant comes
    // back unchanged.
    return startOfDay(date(t)).value_or(t);
}

std::optional<Instant> CivilCalendar::startOfDayAdding(Instant t, qint64 days) const
{
    const CivilDate d = date(t);
    // The day may run past the month's end: 31 January plus 1 is day 32, which becomes 1 February.
    return startOfDay(CivilDate{d.year, d.month, static_cast<int>(d.day + days)});
}

std::optional<Instant> CivilCalendar::addingDays(Instant t, qint64 days) const
{
    if (!isFinite(t))
        return std::nullopt;
    if (m_isUtc)
        return t + Seconds(static_cast<double>(days) * kSecondsPerDay);
    const double seconds = unixSeconds(t);
    // The offset in force at t gives the local reading; the offset at the target day may differ
    // and is found anew by instant().
    const double offset = offsetAt(m_zone, static_cast<qint64>(std::floor(seconds * 1000.0)));
    const double wall = seconds + offset + static_cast<double>(days) * kSecondsPerDay;
    const qint64 day = static_cast<qint64>(std::floor(wall / kSecondsPerDay));
    const double timeOfDay = wall - static_cast<double>(day) * kSecondsPerDay;
    return instant(utc::civilFromDays(day), 0, 0, timeOfDay);
}

std::optional<Instant> CivilCalendar::addingMonths(Instant t, qint64 months) const
{
    if (!isFinite(t))
        return std::nullopt;
    const double seconds = unixSeconds(t);
    const double offset = m_isUtc ? 0.0 : offsetAt(m_zone, static_cast<qint64>(std::floor(seconds * 1000.0)));
    const double wall = seconds + offset;
    const qint64 day = static_cast<qint64>(std::floor(wall / kSecondsPerDay));
    const double timeOfDay = wall - static_cast<double>(day) * kSecondsPerDay;
    const CivilDate from = utc::civilFromDays(day);
    // Months counted from January of year 0, so a step is one addition. January 2025 plus 1 is
    // 24301, which splits into year 2025 and month 2.
    const qint64 monthIndex = from.year * 12 + (from.month - 1) + months;
    // Division rounded down, to keep the month in 1 to 12 for negative indexes: -1 gives year -1,
    // month 12.
    const qint64 year = monthIndex >= 0 ? monthIndex / 12 : -((-monthIndex + 11) / 12);
    const int month = static_cast<int>(monthIndex - year * 12) + 1;
    if (!inQtRange(year))
        return std::nullopt;
    const int lastDay = QDate(static_cast<int>(year), month, 1).daysInMonth();
    return instant(CivilDate{year, month, std::min(from.day, lastDay)}, 0, 0, timeOfDay);
}

std::optional<Instant> CivilCalendar::addingYears(Instant t, qint64 years) const { return addingMonths(t, years * 12); }

QString gregorianDateText(Instant t, const CivilCalendar &calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(calendar.locale().name().toUtf8().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return QString();
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("yMMMMd"), status);
    // ICU calls do nothing once the status holds a failure, so the check after this also covers
    // getBestPattern().
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return QString();
    const QByteArray zoneId = calendar.isUtc() ? QByteArray("UTC") : calendar.timeZone().id();
    // The format takes ownership of the zone, so it must not be freed here.
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId.constData())));
    icu::UnicodeString out;
    format.format(unixSeconds(t) * 1000.0, out);
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

} // namespace brisvane
