/*
 * Reads the settings document from bytes or a parsed JSON value and checks its identity and
 * revision. decode() parses and hands over to fromJson(), which reads the fields. Neither calls
 * validate(), so a document with another schema can still decode and has to be validated
 * separately.
 */
#include "account/CalendarAccountSettings.h"

namespace brisvane {

std::optional<CalendarIdentityError> CalendarAccountSettings::validate() const
{
    if (schema != QLatin1String(kSchema) || product != QLatin1String(kProduct) || revision < 0)
        return CalendarIdentityError::settings;
    return std::nullopt;
}

Result<CalendarAccountSettings, json::JsonError> CalendarAccountSettings::fromJson(const QJsonValue &value)
{
    using Out = Result<CalendarAccountSettings, json::JsonError>;
    json::ObjectReader reader(value);
    CalendarAccountSettings out{.schema = reader.string(QLatin1StringView("schema")),
                                .product = reader.string(QLatin1StringView("product")),
                                .revision = reader.integer(QLatin1StringView("revision")),
                                .values = {}};
    const QJsonValue values = reader.object(QLatin1StringView("values"));
    // The reader is asked once, after all four fields, so a failure in any of them ends here,
    // before the values are converted.
    if (!reader.ok())
        return Out::failure(reader.error());
    auto read = CalendarAccountJSON::fromJson(values);
    if (!read.ok())
        return Out::failure(read.error());
    // The reader has accepted this field as an object, so object() is not null here.
    out.values = *read.value().object();
    return out;
}

Result<CalendarAccountSettings, json::JsonError> CalendarAccountSettings::decode(const QByteArray &bytes)
{
    auto parsed = json::parse(bytes);
    if (!parsed.ok())
        return Result<CalendarAccountSettings, json::JsonError>::failure(parsed.error());
    return fromJson(parsed.value());
}

} // namespace brisvane
