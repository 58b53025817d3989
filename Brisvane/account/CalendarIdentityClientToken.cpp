/*
 * Checks an ID token and yields its subject. The token is split at its dots, `piece` decodes the
 * header and the claims, and one combined condition then judges them against the service, the
 * nonce and the given time. Nothing is kept between calls, and a claim that fails the condition
 * gives the same `identity` failure whichever it was.
 */
#include "account/CalendarIdentityClient.h"

#include "core/StrictJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace brisvane {

namespace {

using Checked = Result<QString, CalendarAccountFailure>;

Checked unverified() { return Checked::failure(CalendarAccountFailure::of(CalendarIdentityError::identity)); }

// One base64url piece of the token as a JSON object; none with `failure` set when it is not.
std::optional<QJsonObject> piece(QString text, std::optional<CalendarAccountFailure> &failure)
{
    // Tokens use the URL-safe alphabet without padding, while the strict decoding below expects
    // the standard one. A piece of 6 characters gets two "=" to reach 8.
    text.replace(QLatin1Char('-'), QLatin1Char('+')).replace(QLatin1Char('_'), QLatin1Char('/'));
    while (text.size() % 4 != 0)
        text += QLatin1Char('=');
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1 turns anything beyond Latin-1 into "?", which base64 refuses as well.
    if (!decoded) {
        failure = CalendarAccountFailure::of(CalendarIdentityError::identity);
        return std::nullopt;
    }
    const auto parsed = json::parse(*decoded);
    if (!parsed) {
        // Only text that is not acceptable JSON keeps the parser's message; bad base64 and JSON
        // other than an object count as a failed identity.
        failure = CalendarAccountFailure::decodingFailure(parsed.error().message);
        return std::nullopt;
    }
    if (!parsed->isObject()) {
        failure = CalendarAccountFailure::of(CalendarIdentityError::identity);
        return std::nullopt;
    }
    return parsed->toObject();
}

// The claim may be one string or a list of strings. A list holding anything else gives an empty
// result, which can never equal the expected single client.
QStringList audience(const QJsonValue &aud)
{
    if (aud.isString())
        return {aud.toString()};
    if (!aud.isArray())
        return {};
    QStringList list;
    for (const QJsonValue &item : aud.toArray()) {
        if (!item.isString())
            return {};
        list.append(item.toString());
    }
    return list;
}

// The type is tested first because `toString` gives an empty string for other types, which would
// equal an empty expected text.
bool isText(const QJsonValue &value, const QString &expected) { return value.isString() && value.toString() == expected; }

} // namespace

Result<QString, CalendarAccountFailure> CalendarIdentityClient::validateIdentity(const QString &token, const QString &nonce,
                                                                                 const CalendarAccountService &service,
                                                                                 Instant now)
{
    const QStringList pieces = token.split(QLatin1Char('.'));
    // Splitting keeps empty pieces, so "a.b." has three and is caught by its empty last one.
    if (pieces.size() != 3 || pieces.at(2).isEmpty())
        return unverified();
    std::optional<CalendarAccountFailure> failure;
    const auto header = piece(pieces.at(0), failure);
    if (!header)
        return Checked::failure(*failure);
    const auto claims = piece(pieces.at(1), failure);
    if (!claims)
        return Checked::failure(*failure);

    const double at = unixSeconds(now);
    const QJsonValue azp = claims->value(QStringLiteral("azp"));
    const QJsonValue exp = claims->value(QStringLiteral("exp"));
    const QJsonValue iat = claims->value(QStringLiteral("iat"));
    const QJsonValue sub = claims->value(QStringLiteral("sub"));
    // With the time at 1000, an `exp` of 1000 is refused and 1001 passes; an `iat` of 1060 passes
    // and 1061 does not. The audience must be this client alone, so a list naming a second one
    // fails. A missing `azp` is accepted, but a null one is not, as it is present and no text.
    const bool verified = isText(header->value(QStringLiteral("alg")), QStringLiteral("RS256")) &&
        isText(claims->value(QStringLiteral("iss")), service.issuer.toString()) &&
        audience(claims->value(QStringLiteral("aud"))) == QStringList{service.clientID} &&
        (azp.isUndefined() || isText(azp, service.clientID)) && isText(claims->value(QStringLiteral("nonce")), nonce) &&
        exp.isDouble() && at < exp.toDouble() && iat.isDouble() && iat.toDouble() <= at + 60 && sub.isString() &&
        !sub.toString().isEmpty();
    if (!verified)
        return unverified();
    return sub.toString();
}

} // namespace brisvane
