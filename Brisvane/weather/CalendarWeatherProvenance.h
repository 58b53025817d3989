#pragma once

#include "core/Instant.h"

#include <QJsonObject>
#include <QLocale>
#include <QString>
#include <optional>

namespace brisvane {

// Where a forecast came from; the live path fills only `provider` and `queriedAt`.
struct CalendarWeatherProvenance
{
    QString provider;
    std::optional<Instant> queriedAt;
    std::optional<Instant> attemptedAt;
    std::optional<bool> reused;
    std::optional<Instant> initializedAt;
    std::optional<Instant> hourlyInitializedAt;

    // "Yr · queried 5 minutes ago · reused · model 2 hours ago", instants relative to `now`.
    QString summary(Instant now = currentInstant(), const QLocale &locale = QLocale()) const;

    QJsonObject toJson() const;
    static std::optional<CalendarWeatherProvenance> fromJson(const QJsonObject &object);
    bool isJsonWritable() const;

    bool operator==(const CalendarWeatherProvenance &) const = default;
};

// "5 minutes ago", "yesterday", "in 2 hours": the largest whole unit between the instants,
// named where the locale has a name for it.
QString relativeTimeText(Instant at, Instant now, const QLocale &locale);

} // namespace brisvane
