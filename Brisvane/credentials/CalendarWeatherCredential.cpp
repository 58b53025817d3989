/*
 * Converts the shared weather access and its revisioned document to and from JSON, and decides
 * whether they are usable. Reading runs from decode() through fromJson(), which also reads the
 * nested access; writing runs from encoded() through toJson(). Reading checks the form of the JSON
 * but not the content, so validate() is a separate call. It relies on CalendarWeatherAccess::url()
 * as the single test of a usable access.
 */
#include "credentials/CalendarWeatherCredential.h"

#include <QJsonDocument>

namespace brisvane {

namespace {

// Both limits count UTF-8 bytes, not characters: "é" takes two.
constexpr qsizetype kMaximumEndpointBytes = 2048;
constexpr qsizetype kMaximumPasswordBytes = 8192;

} // namespace

std::optional<QUrl> CalendarWeatherAccess::url() const
{
    if (endpoint.toUtf8().size() > kMaximumEndpointBytes)
        return std::nullopt;
    const qsizetype passwordBytes = password.toUtf8().size();
    if (passwordBytes < 1 || passwordBytes > kMaximumPasswordBytes)
        return std::nullopt;
    // Strict mode makes a malformed address invalid instead of letting QUrl repair it.
    const QUrl parsed(endpoint, QUrl::StrictMode);
    if (!parsed.isValid())
        return std::nullopt;
    // QUrl lower-cases the scheme, so "HTTPS" is caught on the text as written.
    if (!endpoint.startsWith(QLatin1String("https:")) || parsed.scheme() != QLatin1String("https"))
        return std::nullopt;
    // Sign-in details inside the address are refused; the password has its own field. A port is
    // not tested here, so an address with one is accepted.
    if (parsed.host().isEmpty() || !parsed.userName().isEmpty() || !parsed.password().isEmpty())
        return std::nullopt;
    if (parsed.hasQuery() || parsed.hasFragment())
        return std::nullopt;
    // "/" and an empty path both name the bare host. The returned URL keeps whichever was written,
    // so code that appends a path must cope with both.
    const QString path = parsed.path(QUrl::FullyEncoded);
    if (!path.isEmpty() && path != QLatin1String("/"))
        return std::nullopt;
    return parsed;
}

QJsonObject CalendarWeatherAccess::toJson() const
{
    // The password goes into the JSON as plain text, so the result must be handled as a secret.
    return QJsonObject{{QStringLiteral("endpoint"), endpoint}, {QStringLiteral("password"), password}};
}

Result<CalendarWeatherAccess, json::JsonError> CalendarWeatherAccess::fromJson(const QJsonValue &value, const QString &path)
{
    json::ObjectReader reader(value, path);
    CalendarWeatherAccess access{
        .endpoint = reader.string(QLatin1String("endpoint")),
        .password = reader.string(QLatin1String("password")),
    };
    if (!reader.ok())
        return Result<CalendarWeatherAccess, json::JsonError>::failure(reader.error());
    return access;
}

std::optional<CalendarIdentityError> CalendarWeatherCredential::validate() const
{
    if (schema != QLatin1String(kSchema) || revision < 0)
        return CalendarIdentityError::settings;
    // A missing access is valid and means there is none to share; a present one must pass url().
    if (credential && !credential->url())
        return CalendarIdentityError::settings;
    return std::nullopt;
}

QJsonObject CalendarWeatherCredential::toJson() const
{
    // Absent optionals are left out of the object instead of being written as null.
    QJsonObject object{{QStringLiteral("schema"), schema}, {QStringLiteral("revision"), revision}};
    if (credential)
        object.insert(QStringLiteral("credential"), credential->toJson());
    if (updatedAt)
        object.insert(QStringLiteral("updated_at"), *updatedAt);
    return object;
}

QByteArray CalendarWeatherCredential::encoded() const { return QJsonDocument(toJson()).toJson(QJsonDocument::Compact); }

Result<CalendarWeatherCredential, json::JsonError> CalendarWeatherCredential::fromJson(const QJsonValue &value)
{
    json::ObjectReader reader(value);
    CalendarWeatherCredential document{
        .schema = reader.string(QLatin1String("schema")),
        .revision = reader.integer(QLatin1String("revision")),
        .credential = reader.optionalNested<CalendarWeatherAccess>(QLatin1String("credential"), &CalendarWeatherAccess::fromJson),
        .updatedAt = reader.optionalString(QLatin1String("updated_at")),
    };
    // One check after all fields are read; on failure the half-filled document is discarded and
    // the reader's error returned.
    if (!reader.ok())
        return Result<CalendarWeatherCredential, json::JsonError>::failure(reader.error());
    return document;
}

Result<CalendarWeatherCredential, json::JsonError> CalendarWeatherCredential::decode(const QByteArray &bytes)
{
    const auto parsed = json::parse(bytes);
    if (!parsed.ok())
        return Result<CalendarWeatherCredential, json::JsonError>::failure(parsed.error());
    return fromJson(*parsed);
}

} // namespace brisvane
