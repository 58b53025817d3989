/*
 * Talks to the account service over HTTP to sign in, renew a session and revoke its tokens. Each
 * of these operations first gets the endpoints from discovery(), which keeps the validated
 * document for later calls, and then posts a form. Sign-in and renewal both end in session(),
 * which checks the token answer, fetches the user and builds the new session. All requests pass
 * through send(), which reports transport problems but leaves the HTTP status to check(). A
 * failure at any step ends the operation and is returned to the caller.
 */
#include "account/CalendarIdentityClient.h"

#include "core/HttpExchange.h"
#include "core/StrictJson.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <cmath>

namespace brisvane {

namespace {

constexpr std::chrono::milliseconds kRequestTimeout{30'000};

// Takes every cookie and keeps none, so none is ever sent back.
class ForgetfulCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

template <typename T>
Result<T, CalendarAccountFailure> failed(CalendarAccountFailure failure)
{
    return Result<T, CalendarAccountFailure>::failure(std::move(failure));
}

template <typename T>
Result<T, CalendarAccountFailure> refused(CalendarIdentityError error)
{
    return failed<T>(CalendarAccountFailure::of(error));
}

// These are the characters that URL encoding may leave as they are. The explicit ranges keep the
// test independent of the locale, unlike isalnum().
bool unreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
        c == '~';
}

// Escapes every UTF-8 byte outside the unreserved set, so a space becomes %20, not a plus sign,
// and é, two bytes in UTF-8, becomes %C3%A9.
QByteArray formEncoded(const QString &text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : text.toUtf8()) {
        if (unreserved(c)) {
            out += c;
        } else {
            // char may be signed, and a negative value would index before the start of the table.
            // As unsigned, 0xC3 splits into 12 and 3, which gives the digits C and 3.
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

// T must offer a static fromJson(). Malformed JSON and JSON of the wrong shape both end as a
// decoding failure, with the parser's or the reader's message.
template <typename T>
Result<T, CalendarAccountFailure> decoded(const QByteArray &body)
{
    const auto parsed = json::parse(body);
    if (!parsed)
        return failed<T>(CalendarAccountFailure::decodingFailure(parsed.error().message));
    auto value = T::fromJson(*parsed);
    if (!value)
        return failed<T>(CalendarAccountFailure::decodingFailure(value.error().message));
    return std::move(value).value();
}

} // namespace

// The token endpoint's answer as read, before its contents are judged. The refresh and id tokens
// are optional here because the two grants differ in what they need: exchange() insists on an id
// token, and session() can fall back on an earlier refresh token.
struct CalendarIdentityClient::Tokens
{
    QString accessToken;
    QString tokenType;
    double expiresIn = 0;
    std::optional<QString> refreshToken;
    std::optional<QString> idToken;

    static Result<Tokens, CalendarAccountFailure> decode(const QByteArray &body)
    {
        const auto parsed = json::parse(body);
        if (!parsed)
            return failed<Tokens>(CalendarAccountFailure::decodingFailure(parsed.error().message));
        json::ObjectReader reader(*parsed);
        Tokens tokens;
        tokens.accessToken = reader.string(QLatin1StringView("access_token"));
        tokens.tokenType = reader.string(QLatin1StringView("token_type"));
        tokens.expiresIn = reader.number(QLatin1StringView("expires_in"));
        tokens.refreshToken = reader.optionalString(QLatin1StringView("refresh_token"));
        tokens.idToken = reader.optionalString(QLatin1StringView("id_token"));
        // One test after all five reads covers a failure in any of them; the fields must not be
        // used before it.
        if (!reader.ok())
            return failed<Tokens>(CalendarAccountFailure::decodingFailure(reader.error().message));
        return tokens;
    }
};

CalendarIdentityClient::CalendarIdentityClient(CalendarAccountService service)
    : m_service(std::move(service))
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_timeout(kRequestTimeout)
{
    // The manager takes ownership of the jar, so it needs no separate deletion.
    m_network->setCookieJar(new ForgetfulCookieJar(m_network.get()));
    // A redirect is not followed: a 302 comes back as an ordinary status, which check() turns into
    // an error. Codes and tokens are therefore not carried on to the redirect's target.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_network->setTransferTimeout(int(m_timeout.count()));
}

CalendarIdentityClient::~CalendarIdentityClient() = default;

// send() reads m_timeout for each request, so the new value applies to requests sent from now on.
void CalendarIdentityClient::setRequestTimeout(std::chrono::milliseconds timeout)
{
    m_timeout = timeout;
    m_network->setTransferTimeout(int(m_timeout.count()));
}

// A clock that has been set replaces the system time, both for the start of a token's lifetime and
// for checking the id token.
Instant CalendarIdentityClient::now() const { return m_clock ? m_clock() : currentInstant(); }

// Gives no error for 200 to 299. 409 has its own error so that a conflict can be told from other
// refusals; 302 or 404, for example, becomes an error that carries the status.
std::optional<CalendarIdentityError> CalendarIdentityClient::check(std::optional<int> status)
{
    if (!status)
        return CalendarIdentityError::identity;
    if (*status == 409)
        return CalendarIdentityError::conflict;
    if (*status >= 200 && *status <= 299)
        return std::nullopt;
    return CalendarIdentityError::httpStatus(*status);
}

// Keeps the fields in their given order. The pairs (a, "b c") and (d, "e&f") give a=b%20c&d=e%26f.
// Names and values are both escaped, so an ampersand or equals sign inside a value cannot split
// the form.
QByteArray CalendarIdentityClient::form(const FormFields &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += formEncoded(name) + '=' + formEncoded(value);
    }
    return body;
}

// An answer with any HTTP status, even 404 or 500, counts as success here, so callers must pass
// the status to check() before they use the body.
CalendarIdentityClient::Answer<CalendarIdentityClient::Reply>
CalendarIdentityClient::send(QNetworkRequest request, QByteArray method, QByteArray body, qint64 cap, std::stop_token stop)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(int(m_timeout.count()));
    HttpAnswer answer = co_await brisvane::exchange(*m_network, request, method, body, stop, m_deadline, cap);
    // Cancellation and excess size are tested before the missing status, so each keeps its own
    // failure instead of being reported as a general transport error.
    if (answer.cancelled)
        co_return failed<Reply>(CalendarAccountFailure::cancellation());
    if (answer.oversized)
        co_return failed<Reply>(
            CalendarAccountFailure::transportFailure(QStringLiteral("The account service's answer was too large.")));
    if (!answer.status)
        co_return failed<Reply>(CalendarAccountFailure::transportFailure(answer.transportError));
    co_return Reply{*answer.status, std::move(answer.body)};
}

// Fetches the endpoints once and then answers from m_configuration. Failed attempts are not kept,
// so the next call asks the service again.
CalendarIdentityClient::Answer<CalendarOIDC::Discovery> CalendarIdentityClient::discovery(std::stop_token stop)
{
    // A copy: QCoro moves from an lvalue of another type than the task's.
    if (m_configuration)
        co_return CalendarOIDC::Discovery(*m_configuration);
    const QUrl address(m_service.issuer.toString() + QStringLiteral("/.well-known/openid-configuration"));
    auto reply = co_await send(QNetworkRequest(address), "GET", {}, kProviderAnswerCap, stop);
    if (!reply)
        co_return failed<CalendarOIDC::Discovery>(reply.error());
    if (const auto refusal = check(reply->status))
        co_return refused<CalendarOIDC::Discovery>(*refusal);
    auto document = decoded<CalendarOIDC::Discovery>(reply->body);
    if (!document)
        co_return failed<CalendarOIDC::Discovery>(document.error());
    // The document must match the configured service before it is kept or handed out, since later
    // calls take their endpoints from it without validating it again.
    if (const auto refusal = document->validate(m_service))
        co_return refused<CalendarOIDC::Discovery>(*refusal);
    m_configuration = *document;
    co_return *document;
}

CalendarIdentityClient::Answer<QByteArray> CalendarIdentityClient::post(QUrl url, FormFields fields, std::stop_token stop)
{
    // The form may carry a code or tokens, so the URL is checked before the request is built; if
    // it is refused, nothing is sent.
    if (!CalendarOIDC::trusted(url, m_service))
        co_return refused<QByteArray>(CalendarIdentityError::identity);
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    auto reply = co_await send(request, "POST", form(fields), kProviderAnswerCap, stop);
    if (!reply)
        co_return failed<QByteArray>(reply.error());
    if (const auto refusal = check(reply->status))
        co_return refused<QByteArray>(*refusal);
    co_return reply->body;
}

CalendarIdentityClient::Answer<CalendarOIDC::Session>
CalendarIdentityClient::exchange(QString code, CalendarOIDC::Request request, std::stop_token stop)
{
    using Out = CalendarOIDC::Session;
    auto endpoints = co_await discovery(stop);
    if (!endpoints)
        co_return failed<Out>(endpoints.error());
    // Read after discovery, so a slow discovery does not eat into the token's lifetime, and before
    // the post, so the time spent on the token request does count.
    const Instant requested = now();
    FormFields fields;
    fields.append({QStringLiteral("grant_type"), QStringLiteral("authorization_code")});
    fields.append({QStringLiteral("code"), code});
    fields.append({QStringLiteral("client_id"), m_service.clientID});
    fields.append({QStringLiteral("redirect_uri"), m_service.callback.toString()});
    // The verifier belongs to the request that started this sign-in. The server compares it with
    // the challenge it was given then, so a code cannot be redeemed without it.
    fields.append({QStringLiteral("code_verifier"), request.verifier});
    auto body = co_await post(endpoints->token_endpoint, fields, stop);
    if (!body)
        co_return failed<Out>(body.error());
    auto tokens = Tokens::decode(*body);
    if (!tokens)
        co_return failed<Out>(tokens.error());
    if (!tokens->idToken)
        co_return refused<Out>(CalendarIdentityError::identity);
    // The id token is checked against the nonce of this sign-in, and the clock is read again
    // because the post took time. The resulting subject is what session() compares the user with.
    const auto subject = validateIdentity(*tokens->idToken, request.nonce, m_service, now());
    if (!subject)
        co_return failed<Out>(subject.error());
    co_return co_await session(std::move(tokens).value(), std::nullopt, *subject, requested, stop);
}

// Trades the refresh token for a new session. An id token in the answer is not examined; the
// current user's sub serves as the expected subject, so a renewal cannot switch to another user.
CalendarIdentityClient::Answer<CalendarOIDC::Session> CalendarIdentityClient::refresh(CalendarOIDC::Session current,
                                                                                      std::stop_token stop)
{
    using Out = CalendarOIDC::Session;
    auto endpoints = co_await discovery(stop);
    if (!endpoints)
        co_return failed<Out>(endpoints.error());
    const Instant requested = now();
    FormFields fields;
    fields.append({QStringLiteral("grant_type"), QStringLiteral("refresh_token")});
    fields.append({QStringLiteral("refresh_token"), current.refreshToken});
    fields.append({QStringLiteral("client_id"), m_service.clientID});
    auto body = co_await post(endpoints->token_endpoint, fields, stop);
    if (!body)
        co_return failed<Out>(body.error());
    auto tokens = Tokens::decode(*body);
    if (!tokens)
        co_return failed<Out>(tokens.error());
    co_return co_await session(std::move(tokens).value(), current.refreshToken, current.user.sub, requested, stop);
}

// Shared last step of exchange() and refresh(). previousRefresh is empty on a first sign-in, where
// the answer itself must bring a refresh token; subject is the user id that the fetched user has
// to match.
CalendarIdentityClient::Answer<CalendarOIDC::Session> CalendarIdentityClient::session(Tokens tokens,
                                                                                      std::optional<QString> previousRefresh,
                                                                                      QString subject, Instant requested,
                                                                                      std::stop_token stop)
{
    using Out = CalendarOIDC::Session;
    // The token type is compared without regard to case, so Bearer and bearer both pass. The
    // lifetime must be finite and above zero: an expires_in of 0 would give a session that has
    // expired from the start.
    if (tokens.tokenType.toLower() != QLatin1String("bearer") || tokens.accessToken.isEmpty() ||
        !std::isfinite(tokens.expiresIn) || tokens.expiresIn <= 0)
        co_return refused<Out>(CalendarIdentityError::identity);
    // A refresh token in the answer replaces the earlier one; if there is none, the earlier one
    // stays in use. An empty one in the answer still takes precedence and is then refused.
    const std::optional<QString> refreshToken = tokens.refreshToken ? tokens.refreshToken : previousRefresh;
    if (!refreshToken || refreshToken->isEmpty())
        co_return refused<Out>(CalendarIdentityError::identity);
    auto endpoints = co_await discovery(stop);
    if (!endpoints)
        co_return failed<Out>(endpoints.error());
    QNetworkRequest request(endpoints->userinfo_endpoint);
    request.setRawHeader("Authorization", "Bearer " + tokens.accessToken.toUtf8());
    auto reply = co_await send(request, "GET", {}, kProviderAnswerCap, stop);
    if (!reply)
        co_return failed<Out>(reply.error());
    if (const auto refusal = check(reply->status))
        co_return refused<Out>(*refusal);
    auto user = decoded<CalendarOIDC::User>(reply->body);
    if (!user)
        co_return failed<Out>(user.error());
    // The user document must name the same subject as the id token or the earlier session. An
    // empty subject is refused first, so two empty values cannot count as a match.
    if (subject.isEmpty() || user->sub != subject)
        co_return refused<Out>(CalendarIdentityError::identity);
    // The lifetime runs from when the token was asked for, so the session never outlives it.
    CalendarOIDC::Session fresh;
    fresh.accessToken = tokens.accessToken;
    fresh.refreshToken = *refreshToken;
    // If the token was requested at 12:00:00 with an expires_in of 3600 and the answer took 5
    // seconds, the session expires at 13:00:00, not 13:00:05.
    fresh.expiresAt = toDateTime(requested + Seconds(tokens.expiresIn));
    fresh.user = std::move(user).value();
    co_return fresh;
}

// Succeeds only when both tokens have been revoked. If the first post fails, the access token is
// not sent, and the caller gets that failure.
CalendarIdentityClient::Answer<CalendarIdentityClient::Done> CalendarIdentityClient::revoke(CalendarOIDC::Session ending,
                                                                                            std::stop_token stop)
{
    auto endpoints = co_await discovery(stop);
    if (!endpoints)
        co_return failed<Done>(endpoints.error());
    // The refresh token first: once it is gone no new access token can be had.
    const QUrl endpoint = endpoints->revocation_endpoint;
    FormFields fields;
    fields.append({QStringLiteral("token"), ending.refreshToken});
    fields.append({QStringLiteral("token_type_hint"), QStringLiteral("refresh_token")});
    fields.append({QStringLiteral("client_id"), m_service.clientID});
    auto first = co_await post(endpoint, fields, stop);
    if (!first)
        co_return failed<Done>(first.error());
    // Reuses the form for the second token. The indexes rely on the order of the appends above,
    // token at 0 and hint at 1; the client id at 2 stays as it is.
    fields[0].second = ending.accessToken;
    fields[1].second = QStringLiteral("access_token");
    auto second = co_await post(endpoint, fields, stop);
    if (!second)
        co_return failed<Done>(second.error());
    co_return Result<Done, CalendarAccountFailure>(Done{});
}

} // namespace brisvane
