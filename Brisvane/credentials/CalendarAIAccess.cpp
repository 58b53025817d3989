/*
 * Reads an access record from JSON and checks it against expected values. decode() parses the
 * bytes and passes the value to fromJson(), which fails on the reader's error. Matching the
 * constants is left to validate(), so a decoded record still needs that call.
 */
#include "credentials/CalendarAIAccess.h"

namespace brisvane {

std::optional<CalendarIdentityError> CalendarAIAccess::validate(const QUrl &manageURL) const
{
    if (schema != QLatin1String(kSchema) || project != QLatin1String(kProject) || model != QLatin1String(kModel))
        return CalendarIdentityError::settings;
    // An exact comparison of encoded text: a URL differing only by a trailing slash is a mismatch.
    if (manage_url != manageURL.toString(QUrl::FullyEncoded))
        return CalendarIdentityError::settings;
    return std::nullopt;
}

Result<CalendarAIAccess, json::JsonError> CalendarAIAccess::fromJson(const QJsonValue &value)
{
    json::ObjectReader reader(value);
    CalendarAIAccess access{
        .schema = reader.string(QLatin1String("schema")),
        .project = reader.string(QLatin1String("project")),
        .configured = reader.boolean(QLatin1String("configured")),
        .key_valid = reader.boolean(QLatin1String("key_valid")),
        .enabled = reader.boolean(QLatin1String("enabled")),
        .model = reader.string(QLatin1String("model")),
        .manage_url = reader.string(QLatin1String("manage_url")),
    };
    // Asked once after all the fields are read, so a partly filled record is never returned.
    if (!reader.ok())
        return Result<CalendarAIAccess, json::JsonError>::failure(reader.error());
    return access;
}

Result<CalendarAIAccess, json::JsonError> CalendarAIAccess::decode(const QByteArray &bytes)
{
    const auto parsed = json::parse(bytes);
    if (!parsed.ok())
        return Result<CalendarAIAccess, json::JsonError>::failure(parsed.error());
    return fromJson(*parsed);
}

} // namespace brisvane
