/*
 * Turns the weather record into compact JSON bytes and back, and works out the expiry told to the
 * widget. Both directions are all or nothing: encoding first checks that the numbers can be
 * written, and decoding gives up the whole record when a required part does not read. Nested
 * values go through their own toJson and fromJson, with small templates adapting them to the
 * strict reader and to arrays.
 */
#include "weather/model/AmbientWeatherCache.h"

#include "core/StrictJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace brisvane {

namespace {

// Adapts a type's fromJson, which answers with an optional, to the callback the strict reader
// takes. The path goes into the message, so a failure names the place in the document where it
// arose.
template <typename T>
Result<T, json::JsonError> readNested(const QJsonValue &value, const QString &path)
{
    if (!value.isObject())
        return Result<T, json::JsonError>::failure({path + QStringLiteral(": not an object")});
    std::optional<T> read = T::fromJson(value.toObject());
    if (!read)
        return Result<T, json::JsonError>::failure({path + QStringLiteral(": unreadable")});
    return std::move(*read);
}

template <typename T>
QJsonArray jsonArray(const QList<T> &items)
{
    QJsonArray out;
    for (const T &item : items)
        out.append(item.toJson());
    return out;
}

bool finite(Instant at) { return std::isfinite(referenceSeconds(at)); }

} // namespace

// Taking the earlier of the two times means a stale copy never gains life: with expiry at 500 and
// now at 300 it gives 300, with now at 700 it stays 500. An absent stale mark counts as not stale.
Instant AmbientWeatherCache::widgetExpiry(Instant now) const
{
    return sourceStale.value_or(false) ? std::min(expiresAt, now) : expiresAt;
}

std::optional<QByteArray> AmbientWeatherCache::encoded() const
{
    // JSON has no NaN or infinity, and Qt would write them as null, which the required numbers
    // could not be read back from. One bad hour or day therefore refuses the whole record before
    // anything is built.
    const bool writable = std::isfinite(latitude) && std::isfinite(longitude) && snapshot.isJsonWritable() &&
        std::all_of(forecast.begin(), forecast.end(), [](const auto &p) { return p.isJsonWritable(); }) &&
        std::all_of(celestialContexts.begin(), celestialContexts.end(), [](const auto &c) { return c.isJsonWritable(); }) &&
        finite(fetchedAt) && finite(expiresAt) && (!revalidateAfter || finite(*revalidateAfter)) &&
        (!provenance || provenance->isJsonWritable());
    if (!writable)
        return std::nullopt;
    QJsonObject object{
        {QStringLiteral("version"), version},
        {QStringLiteral("latitude"), latitude},
        {QStringLiteral("longitude"), longitude},
        {QStringLiteral("snapshot"), snapshot.toJson()},
        {QStringLiteral("forecast"), jsonArray(forecast)},
        {QStringLiteral("celestialContexts"), jsonArray(celestialContexts)},
        {QStringLiteral("fetchedAt"), referenceSeconds(fetchedAt)},
        {QStringLiteral("expiresAt"), referenceSeconds(expiresAt)},
    };
    // The optional keys are added one by one so that an absent value leaves no key, which is how
    // decoding tells none from a value.
    if (revalidateAfter)
        object.insert(QStringLiteral("revalidateAfter"), referenceSeconds(*revalidateAfter));
    if (sourceStale)
        object.insert(QStringLiteral("sourceStale"), *sourceStale);
    if (provenance)
        object.insert(QStringLiteral("provenance"), provenance->toJson());
    if (credentialSubject)
        object.insert(QStringLiteral("credentialSubject"), *credentialSubject);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<AmbientWeatherCache> AmbientWeatherCache::decoded(const QByteArray &bytes)
{
    const auto parsed = json::parse(bytes);
    if (!parsed.ok() || !parsed.value().isObject())
        return std::nullopt;
    json::ObjectReader reader(parsed.value());
    AmbientWeatherCache cache;
    // Read at 64 bits and kept apart from the record until its range is checked below.
    const qint64 version = reader.integer(QLatin1StringView("version"));
    cache.latitude = reader.number(QLatin1StringView("latitude"));
    cache.longitude = reader.number(QLatin1StringView("longitude"));
    cache.snapshot = reader.nested<BrisvaneAmbientSnapshot>(QLatin1StringView("snapshot"), readNested<BrisvaneAmbientSnapshot>);
    cache.forecast =
        reader.list<BrisvaneWeatherForecastPoint>(QLatin1StringView("forecast"), readNested<BrisvaneWeatherForecastPoint>);
    cache.celestialContexts =
        reader.list<BrisvaneDayCelestialContext>(QLatin1StringView("celestialContexts"), readNested<BrisvaneDayCelestialContext>);
    cache.fetchedAt = instantFromReferenceSeconds(reader.number(QLatin1StringView("fetchedAt")));
    cache.expiresAt = instantFromReferenceSeconds(reader.number(QLatin1StringView("expiresAt")));
    if (auto s = reader.optionalNumber(QLatin1StringView("revalidateAfter")))
        cache.revalidateAfter = instantFromReferenceSeconds(*s);
    cache.sourceStale = reader.optionalBoolean(QLatin1StringView("sourceStale"));
    cache.provenance =
        reader.optionalNested<CalendarWeatherProvenance>(QLatin1StringView("provenance"), readNested<CalendarWeatherProvenance>);
    cache.credentialSubject = reader.optionalString(QLatin1StringView("credentialSubject"));
    // The reader is asked once, after the last field, so nothing read above may be trusted or
    // returned before this test. The range test keeps the narrowing to int from changing the
    // number.
    if (!reader.ok() || version < std::numeric_limits<int>::min() || version > std::numeric_limits<int>::max())
        return std::nullopt;
    cache.version = static_cast<int>(version);
    return cache;
}

} // namespace brisvane
