/*
 * Reads and writes the account's documents over HTTP. Each operation picks its method and JSON
 * body from which optional arguments are present, awaits `document`, then decodes and validates
 * the answer. `document` is the shared path: it adds the bearer token, sends under the document
 * size cap, and turns a refused status into a failure before the body is looked at. The operations
 * store nothing in the client, but they read its service addresses and some validate against them
 * after the wait, so the client has to outlive a running operation.
 */
#include "account/CalendarIdentityClient.h"

#include "core/StrictJson.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QRegularExpression>

namespace brisvane {

namespace {

template <typename T>
Result<T, CalendarAccountFailure> failed(CalendarAccountFailure failure)
{
    return Result<T, CalendarAccountFailure>::failure(std::move(failure));
}

// Decodes an answer body as `Document` and runs its validation, which may need the service.
template <typename Document, typename Validate>
Result<Document, CalendarAccountFailure> accepted(const QByteArray &body, Validate validate)
{
    // Two kinds of failure stay apart here: a body that does not decode keeps the decoder's
    // message, while one that decodes but breaks the document's own rules carries the identity
    // error its validation chose.
    auto document = Document::decode(body);
    if (!document)
        return failed<Document>(CalendarAccountFailure::decodingFailure(document.error().message));
    if (const std::optional<CalendarIdentityError> refusal = validate(*document))
        return failed<Document>(CalendarAccountFailure::of(*refusal));
    return std::move(document).value();
}

QByteArray compact(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// An internet date-time (RFC 3339): full date, "T", full time, optional fraction, and a zone
// "Z" or an offset with a colon.
bool internetDateTime(const QString &text)
{
    // Neither test is enough alone. "2024-05-01" is a date Qt reads, but it lacks the time and
    // zone the pattern demands; "2024-13-01T00:00:00Z" fits the pattern, but month 13 makes the
    // parsed date invalid.
    static const QRegularExpression shape(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2})$)"));
    return shape.match(text).hasMatch() && QDateTime::fromString(text, Qt::ISODateWithMs).isValid();
}

} // namespace

CalendarIdentityClient::Answer<QByteArray> CalendarIdentityClient::document(QUrl url, QByteArray method,
                                                                            std::optional<QByteArray> body, bool accept,
                                                                            QString accessToken, std::stop_token stop)
{
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    if (accept)
        request.setRawHeader("Accept", "application/json");
    // The presence of a body decides this, not its content: the "{}" of `confirm` is labelled as
    // JSON, while a plain read sends no content type.
    if (body)
        request.setRawHeader("Content-Type", "application/json");
    auto reply = co_await send(request, method, body.value_or(QByteArray()), kDocumentAnswerCap, stop);
    if (!reply)
        co_return failed<QByteArray>(reply.error());
    // A stale revision, answered with 409, becomes `conflict` here for every operation that sends
    // one.
    if (const auto refusal = check(reply->status))
        co_return failed<QByteArray>(CalendarAccountFailure::of(*refusal));
    co_return reply->body;
}

CalendarIdentityClient::Answer<CalendarAccountSettings> CalendarIdentityClient::settings(CalendarOIDC::Session session,
                                                                                         std::optional<Values> values,
                                                                                         std::optional<qint64> revision,
                                                                                         std::stop_token stop)
{
    std::optional<QByteArray> body;
    // A replacement needs both arguments. With only one of them the body stays empty and the call
    // is a plain read.
    if (values && revision) {
        QJsonObject written;
        for (auto it = values->cbegin(); it != values->cend(); ++it)
            written.insert(it.key(), it.value().toJson());
        // Revision 7 with a single value "a" of true is sent as
        // {"expected_revision":7,"values":{"a":true}}. The revision lets the service refuse a
        // write based on settings that have changed since.
        body = compact({{QStringLiteral("expected_revision"), *revision}, {QStringLiteral("values"), written}});
    }
    auto answer = co_await document(m_service.settingsURL, body ? "PUT" : "GET", body, false, session.accessToken, stop);
    if (!answer)
        co_return failed<CalendarAccountSettings>(answer.error());
    // The answer to a replacement is decoded and checked just like that of a read, so the caller
    // gets the settings and revision the service reports, not the ones it sent.
    co_return accepted<CalendarAccountSettings>(*answer, [](const CalendarAccountSettings &d) { return d.validate(); });
}

CalendarIdentityClient::Answer<CalendarPersonalFeeds> CalendarIdentityClient::personalFeeds(CalendarOIDC::Session session,
                                                                                            std::stop_token stop)
{
    auto answer = co_await document(m_service.personalFeedsURL, "GET", std::nullopt, true, session.accessToken, stop);
    if (!answer)
        co_return failed<CalendarPersonalFeeds>(answer.error());
    co_return accepted<CalendarPersonalFeeds>(*answer, [](const CalendarPersonalFeeds &d) { return d.validate(); });
}

CalendarIdentityClient::Answer<CalendarWeatherCredential>
CalendarIdentityClient::weatherCredential(CalendarOIDC::Session session, std::optional<CalendarWeatherAccess> access,
                                          std::optional<qint64> revision, std::stop_token stop)
{
    QByteArray method = "GET";
    std::optional<QByteArray> body;
    // The revision decides between reading and writing, and `access` only between the two kinds of
    // write. Access given without a revision therefore sends nothing of it and reads.
    if (revision && access) {
        // Access that yields no address is refused before any request is made, so the stored
        // credential stays as it was.
        if (!access->url())
            co_return failed<CalendarWeatherCredential>(CalendarAccountFailure::of(CalendarIdentityError::settings));
        method = "PUT";
        body = compact({{QStringLiteral("expected_revision"), *revision}, {QStringLiteral("credential"), access->toJson()}});
    } else if (revision) {
        // The deletion carries a body as well, so that it too is tied to the revision the caller
        // last saw.
        method = "DELETE";
        body = compact({{QStringLiteral("expected_revision"), *revision}});
    }
    auto answer = co_await document(m_service.weatherCredentialURL, method, body, true, session.accessToken, stop);
    if (!answer)
        co_return failed<CalendarWeatherCredential>(answer.error());
    co_return accepted<CalendarWeatherCredential>(*answer, [](const CalendarWeatherCredential &d) { return d.validate(); });
}

CalendarIdentityClient::Answer<CalendarAIAccess>
CalendarIdentityClient::aiAccess(CalendarOIDC::Session session, std::optional<bool> enabled, std::stop_token stop)
{
    std::optional<QByteArray> body;
    // This asks whether a value was given, not whether it is true: `false` sends {"enabled":false}
    // as a PATCH, and only an absent value reads.
    if (enabled)
        body = compact({{QStringLiteral("enabled"), *enabled}});
    auto answer = co_await document(m_service.aiURL, enabled ? "PATCH" : "GET", body, true, session.accessToken, stop);
    if (!answer)
        co_return failed<CalendarAIAccess>(answer.error());
    // The check needs this client's management address, hence the captured `this`; it runs at
    // once, inside `accepted`, and is not kept.
    co_return accepted<CalendarAIAccess>(*answer, [this](const CalendarAIAccess &d) { return d.validate(m_service.manageURL); });
}

CalendarIdentityClient::Answer<CalendarOpenRouterCredential>
CalendarIdentityClient::openRouterCredential(CalendarOIDC::Session session, std::optional<QString> key, std::stop_token stop)
{
    std::optional<QByteArray> body;
    if (key) {
        // Trimming serves the blank test only. A key of " abc " passes and goes out with its
        // blanks, while "  " is refused here.
        if (key->trimmed().isEmpty())
            co_return failed<CalendarOpenRouterCredential>(CalendarAccountFailure::of(CalendarIdentityError::settings));
        body = compact({{QStringLiteral("key"), *key}});
    }
    // There is no read in this operation: leaving out the key deletes the stored one, so a caller
    // must not pass an empty optional just to look.
    auto answer = co_await document(m_service.openRouterURL, key ? "PUT" : "DELETE", body, true, session.accessToken, stop);
    if (!answer)
        co_return failed<CalendarOpenRouterCredential>(answer.error());
    co_return accepted<CalendarOpenRouterCredential>(
        *answer, [this](const CalendarOpenRouterCredential &d) { return d.validate(m_service.manageURL); });
}

CalendarIdentityClient::Answer<CalendarIdentityClient::Done> CalendarIdentityClient::confirm(CalendarOIDC::Session session,
                                                                                             std::stop_token stop)
{
    // The empty JSON object is sent because the request has nothing to say beyond its address and
    // its token.
    auto answer = co_await document(m_service.connectionsURL, "POST", QByteArray("{}"), false, session.accessToken, stop);
    if (!answer)
        co_return failed<Done>(answer.error());
    const auto parsed = json::parse(*answer);
    if (!parsed)
        co_return failed<Done>(CalendarAccountFailure::decodingFailure(parsed.error().message));
    // The four reads below are judged together by `ok()`, so their strings must not be relied on
    // before that check.
    json::ObjectReader reader(*parsed);
    const QString schema = reader.string(QLatin1StringView("schema"));
    const QString service = reader.string(QLatin1StringView("service"));
    const QString confirmedAt = reader.string(QLatin1StringView("confirmed_at"));
    const QString manage = reader.string(QLatin1StringView("manage_url"));
    if (!reader.ok())
        co_return failed<Done>(CalendarAccountFailure::decodingFailure(reader.error().message));
    // All four fields have to match. The time is checked for its form only, not against the clock,
    // and the management address is compared as text, so even a trailing slash more or less fails
    // the connection.
    if (schema != QLatin1String("quorlen.account-connection.v1") || service != QLatin1String("calendar") ||
        !internetDateTime(confirmedAt) || manage != m_service.productAccountPage.toString())
        co_return failed<Done>(CalendarAccountFailure::of(CalendarIdentityError::connection));
    co_return Result<Done, CalendarAccountFailure>(Done{});
}

} // namespace brisvane
