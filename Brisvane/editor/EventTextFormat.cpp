/*
 * Turns instants and numbers into text for the user's locale. Dates and decimals go through ICU,
 * with the locale rebuilt from QLocale() on each call so that a changed default takes effect at
 * once, while a date with a time is delegated to DateTimeText.
 */
#include "editor/EventTextFormat.h"

#include "core/TimeOfDayText.h"

#include <QLocale>
#include <memory>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/timezone.h>

namespace brisvane::eventtext {
namespace {

icu::Locale currentLocale() { return icu::Locale(QLocale().name().toUtf8().constData()); }

QString fromIcu(const icu::UnicodeString &text)
{
    // Both types hold UTF-16, so the buffer is reinterpreted and not converted; QString copies it,
    // so the result outlives the ICU string.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

QString format(Instant t, const QTimeZone &zone, icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle)
{
    std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, currentLocale()));
    if (!formatter)
        return QString();
    const QByteArray id = zone.isValid() ? zone.id() : QByteArray("UTC");
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.constData())));
    icu::UnicodeString out;
    // ICU dates count milliseconds since the epoch, so 1.5 seconds becomes 1500.0.
    formatter->format(unixSeconds(t) * 1000.0, out);
    return fromIcu(out);
}

} // namespace

QString mediumDate(Instant t, const QTimeZone &zone) { return format(t, zone, icu::DateFormat::kMedium, icu::DateFormat::kNone); }

QString mediumDateShortTime(Instant t, const QTimeZone &zone)
{
    return DateTimeText(zone.isValid() ? CivilCalendar(zone) : CivilCalendar::utc()).mediumDateTime(t);
}

QString decimal(double value, int maxFractionDigits)
{
    UErrorCode status = U_ZERO_ERROR;
    // A minimum of 0 fraction digits drops trailing zeros: with a maximum of 2, 2.50 gives 2.5 and
    // 3.0 gives 3.
    const auto formatter = icu::number::NumberFormatter::withLocale(currentLocale())
                               .precision(icu::number::Precision::minMaxFraction(0, maxFractionDigits));
    const icu::UnicodeString out = formatter.formatDouble(value, status).toString(status);
    if (U_FAILURE(status))
        return QString::number(value);
    return fromIcu(out);
}

} // namespace brisvane::eventtext
