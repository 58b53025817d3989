#pragma once

#include "core/Instant.h"
#include "core/StrictJson.h"

#include <QJsonObject>
#include <optional>

// Coding shared by the weather values: dates are JSON numbers of seconds since
// 2001-01-01 UTC, and an absent optional is left out rather than written as null.
namespace brisvane::weatherjson {

inline void put(QJsonObject &object, QLatin1StringView key, Instant value) { object.insert(key, referenceSeconds(value)); }

template <typename T>
void putOptional(QJsonObject &object, QLatin1StringView key, const std::optional<T> &value)
{
    if (!value)
        return;
    if constexpr (std::is_same_v<T, Instant>)
        object.insert(key, referenceSeconds(*value));
    else
        object.insert(key, *value);
}

inline Instant date(json::ObjectReader &reader, QLatin1StringView key) { return instantFromReferenceSeconds(reader.number(key)); }

inline std::optional<Instant> optionalDate(json::ObjectReader &reader, QLatin1StringView key)
{
    const auto seconds = reader.optionalNumber(key);
    if (!seconds)
        return std::nullopt;
    return instantFromReferenceSeconds(*seconds);
}

inline bool finite(const std::optional<Instant> &value) { return !value || isFinite(*value); }

inline bool finite(const std::optional<double> &value) { return !value || std::isfinite(*value); }

} // namespace brisvane::weatherjson
