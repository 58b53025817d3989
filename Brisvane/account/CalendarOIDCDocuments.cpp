/*
 * Reads and writes the JSON documents behind the account's sign-in: the discovery document, the
 * user, and the session with its tokens and expiry. Reads go through a json::ObjectReader whose
 * error is checked after a batch of them, and the filled value is handed out once that check
 * passes. A session leaves through toJson and encoded and returns through decode and fromJson, its
 * expiry stored as seconds since 2001. Discovery takes two steps: fromJson checks the shape, then
 * validate compares the contents with the service.
 */
#include "account/CalendarOIDC.h"

#include <QJsonDocument>
#include <cmath>

namespace brisvane {

namespace {

// 2001-01-01 00:00:00 UTC in Unix seconds.
constexpr qint64 kReferenceUnixSeconds = 978307200;
// Far beyond any token's life, and well inside what QDateTime and qint64 milliseconds hold.
constexpr double kLargestReferenceSeconds = 1e13;

Result<QUrl, json::JsonError> urlFrom(json::ObjectReader &reader, QLatin1StringView key)
{
    const QString text = reader.string(key);
    if (!reader.ok())
        return Result<QUrl, json::JsonError>::failure(reader.error());
    const QUrl url(text, QUrl::StrictMode);
    // A string such as "oauth/token" parses even in strict mode but has no scheme, so isRelative
    // catches it. Any scheme passes here; judging the endpoint is left to Discovery::validate.
    if (!url.isValid() || url.isRelative()) {
        reader.fail(QString(key) + QStringLiteral(": not an absolute URL"));
        return Result<QUrl, json::JsonError>::failure(reader.error());
    }
    return url;
}

} // namespace

double CalendarOIDC::referenceSeconds(const QDateTime &instant)
{
    // Subtracting whole milliseconds keeps the arithmetic exact until the final division: an
    // instant 1.5 seconds past the reference is 978307201500 - 978307200000 = 1500, giving 1.5.
    return static_cast<double>(instant.toMSecsSinceEpoch() - kReferenceUnixSeconds * 1000) / 1000.0;
}

std::optional<QDateTime> CalendarOIDC::fromReferenceSeconds(double seconds)
{
    // NaN and infinities have no usable llround result, and the bound keeps seconds * 1000 within
    // 1e16, which fits qint64.
    if (!std::isfinite(seconds) || std::abs(seconds) > kLargestReferenceSeconds)
        return std::nullopt;
    const qint64 msecs = kReferenceUnixSeconds * 1000 + std::llround(seconds * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

std::optional<CalendarIdentityError> CalendarOIDC::Discovery::validate(const CalendarAccountService &service) const
{
    // The issuer is compared as text, so one trailing slash more or less is enough to refuse the
    // document.
    if (issuer != service.issuer.toString(QUrl::FullyEncoded))
        return CalendarIdentityError::identity;
    for (const QUrl *endpoint : {&authorization_endpoint, &token_endpoint, &userinfo_endpoint, &revocation_endpoint}) {
        if (!trusted(*endpoint, service))
            return CalendarIdentityError::identity;
    }
    return std::nullopt;
}

Result<CalendarOIDC::Discovery, json::JsonError> CalendarOIDC::Discovery::fromJson(const QJsonValue &value)
{
    using Read = Result<Discovery, json::JsonError>;
    json::ObjectReader reader(value);
    Discovery document;
    document.issuer = reader.string(QLatin1String("issuer"));
    const std::pair<QLatin1StringView, QUrl *> endpoints[] = {
        {QLatin1String("authorization_endpoint"), &document.authorization_endpoint},
        {QLatin1String("token_endpoint"), &document.token_endpoint},
        {QLatin1String("userinfo_endpoint"), &document.userinfo_endpoint},
        {QLatin1String("revocation_endpoint"), &document.revocation_endpoint},
    };
    // A failed issuer read has not been checked yet: the first urlFrom finds reader.ok() false and
    // returns the reader's error.
    for (const auto &[key, field] : endpoints) {
        auto url = urlFrom(reader, key);
        if (!url)
            return Read::failure(url.error());
        *field = *url;
    }
    if (!reader.ok())
        return Read::failure(reader.error());
    return document;
}

QString CalendarOIDC::User::label() const
{
    // Presence decides, not content: an email that is set but empty still wins over the name.
    if (email)
        return *email;
    if (name)
        return *name;
    return QStringLiteral("Quorlen account");
}

QJsonObject CalendarOIDC::User::toJson() const
{
    QJsonObject object{{QStringLiteral("sub"), sub}};
    if (email)
        object.insert(QStringLiteral("email"), *email);
    if (name)
        object.insert(QStringLiteral("name"), *name);
    return object;
}

Result<CalendarOIDC::User, json::JsonError> CalendarOIDC::User::fromJson(const QJsonValue &value, const QString &path)
{
    json::ObjectReader reader(value, path);
    User user{
        .sub = reader.string(QLatin1String("sub")),
        .email = reader.optionalString(QLatin1String("email")),
        .name = reader.optionalString(QLatin1String("name")),
    };
    if (!reader.ok())
        return Result<User, json::JsonError>::failure(reader.error());
    return user;
}

QJsonObject CalendarOIDC::Session::toJson() const
{
    return QJsonObject{
        {QStringLiteral("accessToken"), accessToken},
        {QStringLiteral("refreshToken"), refreshToken},
        {QStringLiteral("expiresAt"), referenceSeconds(expiresAt)},
        {QStringLiteral("user"), user.toJson()},
    };
}

// QJsonObject keeps its keys sorted, so equal sessions give equal bytes.
QByteArray CalendarOIDC::Session::encoded() const { return QJsonDocument(toJson()).toJson(QJsonDocument::Compact); }

Result<CalendarOIDC::Session, json::JsonError> CalendarOIDC::Session::fromJson(const QJsonValue &value)
{
    using Read = Result<Session, json::JsonError>;
    json::ObjectReader reader(value);
    Session session{
        .accessToken = reader.string(QLatin1String("accessToken")),
        .refreshToken = reader.string(QLatin1String("refreshToken")),
        .expiresAt = {},
        .user = {},
    };
    const double seconds = reader.number(QLatin1String("expiresAt"));
    session.user = reader.nested<User>(QLatin1String("user"), &User::fromJson);
    if (!reader.ok())
        return Read::failure(reader.error());
    // Converted only after reader.ok(), since a failed read leaves no meaningful number in
    // seconds. A value of 1e14 is a proper JSON number but exceeds the limit, so it is refused
    // here.
    const auto expiresAt = fromReferenceSeconds(seconds);
    if (!expiresAt)
        return Read::failure(json::JsonError{QStringLiteral("expiresAt: out of range")});
    session.expiresAt = *expiresAt;
    return session;
}

Result<CalendarOIDC::Session, json::JsonError> CalendarOIDC::Session::decode(const QByteArray &bytes)
{
    const auto parsed = json::parse(bytes);
    if (!parsed.ok())
        return Result<Session, json::JsonError>::failure(parsed.error());
    return fromJson(*parsed);
}

} // namespace brisvane
