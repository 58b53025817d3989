#pragma once

#include "account/CalendarAccountJSON.h"
#include "core/Result.h"
#include "core/StrictJson.h"
#include "credentials/CalendarIdentityError.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace brisvane {

// The account's revisioned settings document for this product. The values are open: other
// clients keep their own keys there, beside "calendarPreferences".
struct CalendarAccountSettings
{
    static constexpr auto kSchema = "quorlen.product-settings.v1";
    static constexpr auto kProduct = "calendar";

    QString schema;
    QString product;
    qint64 revision = 0;
    CalendarAccountJSON::Object values;

    // settings unless the schema and product are exactly ours and the revision is not negative.
    std::optional<CalendarIdentityError> validate() const;

    static Result<CalendarAccountSettings, json::JsonError> fromJson(const QJsonValue &value);
    static Result<CalendarAccountSettings, json::JsonError> decode(const QByteArray &bytes);

    bool operator==(const CalendarAccountSettings &) const = default;
};

} // namespace brisvane
