/*
 * Puts the origin and age of a forecast into one line of text, and carries the same facts to and
 * from JSON. summary starts with the provider and appends a part for each fact worth showing, with
 * relativeTimeText wording each instant against the same `now`. That wording comes from ICU in the
 * locale asked for, while the words around it are fixed English.
 */
#include "weather/CalendarWeatherProvenance.h"

#include "weather/WeatherJson.h"

#include <array>
#include <cmath>
#include <memory>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>

namespace brisvane {

using namespace Qt::StringLiterals;

QString relativeTimeText(Instant at, Instant now, const QLocale &locale)
{
    struct Unit
    {
        double seconds;
        URelativeDateTimeUnit unit;
    };
    // Must run from largest to smallest, since the search takes the first unit that fits. Months
    // and years are fixed lengths of 30 and 365 days, not calendar ones.
    static constexpr std::array<Unit, 7> units{{
        {365.0 * 86400.0, UDAT_REL_UNIT_YEAR},
        {30.0 * 86400.0, UDAT_REL_UNIT_MONTH},
        {7.0 * 86400.0, UDAT_REL_UNIT_WEEK},
        {86400.0, UDAT_REL_UNIT_DAY},
        {3600.0, UDAT_REL_UNIT_HOUR},
        {60.0, UDAT_REL_UNIT_MINUTE},
        {1.0, UDAT_REL_UNIT_SECOND},
    }};
    const double delta = referenceSeconds(at) - referenceSeconds(now);
    // Seconds serve when the instants are less than one second apart and no unit fits.
    Unit chosen = units.back();
    for (const Unit &u : units) {
        if (std::abs(delta) >= u.seconds) {
            chosen = u;
            break;
        }
    }
    // Cut toward zero, so a part of a unit is never rounded up: 5400 seconds ago gives -5400 /
    // 3600 = -1.5, hence -1 hour. Negative counts lie in the past.
    const double count = std::trunc(delta / chosen.seconds);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toUtf8().constData());
    icu::RelativeDateTimeFormatter formatter(icuLocale, nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString text;
    // A small negative delta truncates to -0.0, whose sign ICU could read as the past; plain 0.0
    // removes it.
    if (U_SUCCESS(status))
        formatter.format(count == 0 ? 0.0 : count, chosen.unit, text, status);
    if (U_FAILURE(status))
        return QString::number(static_cast<qint64>(count));
    // ICU and Qt both hold UTF-16, so the units are copied as they are. The length is passed
    // because the buffer need not end in a null.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

QString CalendarWeatherProvenance::summary(Instant now, const QLocale &locale) const
{
    QString out = provider;
    out += queriedAt ? u" · queried "_s + relativeTimeText(*queriedAt, now, locale) : u" · query time unknown"_s;
    if (reused.value_or(false))
        out += u" · reused"_s;
    if (initializedAt)
        out += u" · model "_s + relativeTimeText(*initializedAt, now, locale);
    // Shown only when it adds something: an hourly time equal to the model time is left out, but
    // one without any model time is shown.
    if (hourlyInitializedAt && hourlyInitializedAt != initializedAt)
        out += u" · hourly model "_s + relativeTimeText(*hourlyInitializedAt, now, locale);
    if (attemptedAt && attemptedAt != queriedAt)
        out += u" · last attempt "_s + relativeTimeText(*attemptedAt, now, locale);
    return out;
}

QJsonObject CalendarWeatherProvenance::toJson() const
{
    QJsonObject out{{"provider"_L1, provider}};
    weatherjson::putOptional(out, "queriedAt"_L1, queriedAt);
    weatherjson::putOptional(out, "attemptedAt"_L1, attemptedAt);
    weatherjson::putOptional(out, "reused"_L1, reused);
    weatherjson::putOptional(out, "initializedAt"_L1, initializedAt);
    weatherjson::putOptional(out, "hourlyInitializedAt"_L1, hourlyInitializedAt);
    return out;
}

std::optional<CalendarWeatherProvenance> CalendarWeatherProvenance::fromJson(const QJsonObject &object)
{
    json::ObjectReader reader{QJsonValue(object)};
    CalendarWeatherProvenance p;
    p.provider = reader.string("provider"_L1);
    p.queriedAt = weatherjson::optionalDate(reader, "queriedAt"_L1);
    p.attemptedAt = weatherjson::optionalDate(reader, "attemptedAt"_L1);
    p.reused = reader.optionalBoolean("reused"_L1);
    p.initializedAt = weatherjson::optionalDate(reader, "initializedAt"_L1);
    p.hourlyInitializedAt = weatherjson::optionalDate(reader, "hourlyInitializedAt"_L1);
    if (!reader.ok())
        return std::nullopt;
    return p;
}

bool CalendarWeatherProvenance::isJsonWritable() const
{
    return weatherjson::finite(queriedAt) && weatherjson::finite(attemptedAt) && weatherjson::finite(initializedAt) &&
        weatherjson::finite(hourlyInitializedAt);
}

} // namespace brisvane
