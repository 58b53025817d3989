#include "core/CivilCalendar.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <memory>

namespace brisvane {

CivilCalendar::CivilCalendar(QTimeZone zone, QLocale locale)
    : m_zone(std::move(zone))
    , m_locale(std::move(locale))
{
    if (!m_zone.isValid())
        m_zone = QTimeZone::utc();
    m_isUtc = m_zone == QTimeZone::utc() || (m_zone.id() == "UTC");
}

CivilCalendar CivilCalendar::utc()
{
    return CivilCalendar(QTimeZone::utc(), QLocale());
}

CivilCalendar CivilCalendar::current()
{
    return CivilCalendar(QTimeZone::systemTimeZone(), QLocale::system());
}

QDateTime CivilCalendar::toLocal(Instant t) const
{
    return toDateTime(t).toTimeZone(m_zone);
}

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
    return toLocal(t).date().dayOfWeek() % 7 + 1;
}

std::optional<Instant> CivilCalendar::startOfDay(const CivilDate &date) const
{
    const qint64 dayNumber = utc::daysFromCivil(date.year, date.month, date.day);
    if (m_isUtc)
        return utc::startOfDay(dayNumber);
    const CivilDate normal = utc::civilFromDays(dayNumber);
    const QDate qdate(static_cast<int>(normal.year), normal.month, normal.day);
    const QDateTime start = qdate.startOfDay(m_zone);
    if (!start.isValid())
        return std::nullopt;
    return fromDateTime(start);
}

Instant CivilCalendar::startOfDay(Instant t) const
{
    if (m_isUtc)
        return utc::startOfDay(t);
    return startOfDay(date(t)).value_or(t);
}

std::optional<Instant> CivilCalendar::instant(const CivilDate &date, int hour, int minute, double second) const
{
    const qint64 dayNumber = utc::daysFromCivil(date.year, date.month, date.day);
    if (m_isUtc)
        return utc::startOfDay(dayNumber) + Seconds(hour * 3600.0 + minute * 60.0 + second);
    const CivilDate normal = utc::civilFromDays(dayNumber);
    const QDate qdate(static_cast<int>(normal.year), normal.month, normal.day);
    const int wholeSecond = static_cast<int>(std::floor(second));
    const QDateTime local(qdate, QTime(hour, minute, wholeSecond), m_zone);
    if (!local.isValid() || local.time() != QTime(hour, minute, wholeSecond))
        return std::nullopt;
    return fromDateTime(local) + Seconds(second - wholeSecond);
}

std::optional<Instant> CivilCalendar::startOfDayAdding(Instant t, qint64 days) const
{
    const CivilDate d = date(t);
    return startOfDay(CivilDate{d.year, d.month, static_cast<int>(d.day + days)});
}

QString gregorianDateText(Instant t, const CivilCalendar &calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(calendar.locale().name().toUtf8().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return QString();
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("yMMMMd"), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return QString();
    const QByteArray zoneId = calendar.isUtc() ? QByteArray("UTC") : calendar.timeZone().id();
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId.constData())));
    icu::UnicodeString out;
    format.format(unixSeconds(t) * 1000.0, out);
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

} // namespace brisvane
