/*
 * Converts the widget's weather record between its struct and compact JSON. Both directions must
 * use the same four keys and the matching pair of functions between instants and seconds, or
 * stored records would no longer read back.
 */
#include "preferences/BrisvaneWidgetWeather.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace brisvane {

Result<BrisvaneWidgetWeather, json::JsonError> readWidgetWeather(const QByteArray &bytes)
{
    using Out = Result<BrisvaneWidgetWeather, json::JsonError>;
    const auto parsed = json::parse(bytes);
    if (!parsed.ok())
        return Out::failure(parsed.error());
    json::ObjectReader reader(parsed.value());
    BrisvaneWidgetWeather weather;
    weather.emoji = reader.string(QLatin1StringView("emoji"));
    weather.temperature = reader.number(QLatin1StringView("temperature"));
    weather.updatedAt = instantFromReferenceSeconds(reader.number(QLatin1StringView("updatedAt")));
    weather.expiresAt = instantFromReferenceSeconds(reader.number(QLatin1StringView("expiresAt")));
    // Covers all four reads above. The instants may have been built from failed reads, so the
    // record must not leave before this check.
    if (!reader.ok())
        return Out::failure(reader.error());
    return weather;
}

std::optional<QByteArray> encodeWidgetWeather(const BrisvaneWidgetWeather &weather)
{
    // The dates are converted first because the finite check has to look at the seconds that are
    // actually written, not at the instants.
    const double updated = referenceSeconds(weather.updatedAt);
    const double expires = referenceSeconds(weather.expiresAt);
    if (!std::isfinite(weather.temperature) || !std::isfinite(updated) || !std::isfinite(expires))
        return std::nullopt;
    const QJsonObject object{
        {QStringLiteral("emoji"), weather.emoji},
        {QStringLiteral("temperature"), weather.temperature},
        {QStringLiteral("updatedAt"), updated},
        {QStringLiteral("expiresAt"), expires},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace brisvane
