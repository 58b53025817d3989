#include "schedule/surface/ScheduleTimeText.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace brisvane {

struct ScheduleTimeText::Formatters
{
    std::unique_ptr<icu::DateFormat> time;
    std::unique_ptr<icu::DateFormat> dateTime;
};

namespace {

std::unique_ptr<icu::DateFormat> formatter(const CivilCalendar &calendar, icu::DateFormat::EStyle dateStyle,
                                           icu::DateFormat::EStyle timeStyle)
{
    const icu::Locale locale(calendar.locale().name().toUtf8().constData());
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, locale));
    if (!format)
        return nullptr;
    const QByteArray zone = calendar.isUtc() ? QByteArray("UTC") : calendar.timeZone().id();
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData())));
    return format;
}

QString formatted(const std::unique_ptr<icu::DateFormat> &format, Instant t)
{
    if (!format || !isFinite(t))
        return QString();
    icu::UnicodeString out;
    format->format(unixSeconds(t) * 1000.0, out);
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

} // namespace

ScheduleTimeText::ScheduleTimeText(const CivilCalendar &calendar)
    : m_formatters(std::make_unique<Formatters>())
{
    m_formatters->time = formatter(calendar, icu::DateFormat::kNone, icu::DateFormat::kShort);
    m_formatters->dateTime = formatter(calendar, icu::DateFormat::kMedium, icu::DateFormat::kShort);
}

ScheduleTimeText::~ScheduleTimeText() = default;

QString ScheduleTimeText::time(Instant t) const
{
    return formatted(m_formatters->time, t);
}

QString ScheduleTimeText::range(Instant start, Instant end) const
{
    return time(start) + QStringLiteral(" - ") + time(end);
}

QString ScheduleTimeText::dateTime(Instant t) const
{
    return formatted(m_formatters->dateTime, t);
}

} // namespace brisvane
