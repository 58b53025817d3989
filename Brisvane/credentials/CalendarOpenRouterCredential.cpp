/*
 * Reads the key status from JSON and checks it in two separate steps. decode() parses the bytes
 * and hands the value to fromJson(), which checks the fields' presence and types. Neither calls
 * validate(), so a decoded credential still has to be validated against the expected profile page.
 */
#include "credentials/CalendarOpenRouterCredential.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace brisvane {

bool isInternetDateTime(const QString &text)
{
    // The pattern checks the shape alone. "2026-02-30T10:00:00Z" matches it and is then refused by
    // QDate, and a seconds value of 60 is refused by QTime.
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.\d+)?(?:Z|[+-](\d{2}):(\d{2}))$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    const auto part = [&match](int index) { return match.captured(index).toInt(); };
    if (!QDate(part(1), part(2), part(3)).isValid() || !QTime(part(4), part(5), part(6)).isValid())
        return false;
    // No offset ("Z") reads as 0:00.
    return part(7) <= 23 && part(8) <= 59;
}

std::optional<CalendarIdentityError> CalendarOpenRouterCredential::validate(const QUrl &manageURL) const
{
    // The address is compared as encoded text, so an equivalent spelling, such as one with an
    // extra trailing slash, is refused.
    if (schema != QLatin1String(kSchema) || manage_url != manageURL.toString(QUrl::FullyEncoded))
        return CalendarIdentityError::settings;
    if (validated_at && !isInternetDateTime(*validated_at))
        return CalendarIdentityError::settings;
    return std::nullopt;
}

Result<CalendarOpenRouterCredential, json::JsonError> CalendarOpenRouterCredential::fromJson(const QJsonValue &value)
{
    json::ObjectReader reader(value);
    CalendarOpenRouterCredential credential{
        .schema = reader.string(QLatin1String("schema")),
        .configured = reader.boolean(QLatin1String("configured")),
        .key_valid = reader.boolean(QLatin1String("key_valid")),
        .validated_at = reader.optionalString(QLatin1String("validated_at")),
        .manage_url = reader.string(QLatin1String("manage_url")),
    };
    // The fields are read without checks in between; this one test covers them all, and a partly
    // filled credential is dropped.
    if (!reader.ok())
        return Result<CalendarOpenRouterCredential, json::JsonError>::failure(reader.error());
    return credential;
}

Result<CalendarOpenRouterCredential, json::JsonError> CalendarOpenRouterCredential::decode(const QByteArray &bytes)
{
    const auto parsed = json::parse(bytes);
    if (!parsed.ok())
        return Result<CalendarOpenRouterCredential, json::JsonError>::failure(parsed.error());
    return fromJson(*parsed);
}

} // namespace brisvane
