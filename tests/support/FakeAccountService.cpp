/*
 * Plays an account service over local HTTP: sign-in with a code and verifier, tokens, synced
 * settings, feeds and stored credentials. Each request enters answer(), which takes a scripted
 * response for the path if one is queued and otherwise lets route() pick the handler; delays and
 * edits are applied last. Sign-in runs from authorize(), which records a grant, to token(), which
 * uses it up and issues tokens that authorised() later looks for. The documents live in members,
 * so a change made by one request shows in the next.
 */
#include "support/FakeAccountService.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <cmath>

namespace brisvane::testing {

namespace {

// Compared with the whole request path, final slash included; without it the request ends in 404.
constexpr auto kSettingsPath = "/api/accounts/settings/calendar/";
constexpr auto kFeedsPath = "/api/brisvane/feeds/me/";
constexpr auto kConnectionsPath = "/api/accounts/connections/";
constexpr auto kWeatherPath = "/api/accounts/credentials/zazivizazir/";
constexpr auto kAIPath = "/api/accounts/ai/calendar/";
constexpr auto kOpenRouterPath = "/api/accounts/credentials/openrouter/";

// The URL alphabet without padding, as token parts and code challenges use it: a 32-byte hash
// becomes 43 characters, with no "=" at the end.
QByteArray base64URL(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Empty for text that does not parse and also for valid JSON of another kind, such as an array.
// Most callers turn that into 400.
std::optional<QJsonObject> jsonObject(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Both lists are sorted, so order does not matter, but a missing or an extra key fails:
// {"enabled": true, "x": 1} is not exactly "enabled".
bool hasExactly(const QJsonObject &object, QStringList keys)
{
    QStringList present = object.keys();
    present.sort();
    keys.sort();
    return present == keys;
}

double unixNow() { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

} // namespace

FakeAccountService::FakeAccountService(QObject *parent)
    : QObject(parent)
{
    m_server.setHandler([this](const Request &request) { return answer(request); });
}

bool FakeAccountService::listen()
{
    if (!m_server.listen())
        return false;
    // The feed document is put together only once the server listens, because its addresses start
    // with the site that service() gives.
    const CalendarAccountService local = service();
    const QString site = local.productSite.toString();
    m_feeds = QJsonObject{{QStringLiteral("schema"), QStringLiteral("quorlen.brisvane-feeds.v1")},
                          {QStringLiteral("feed_token"), QStringLiteral("ft-5Qm2")},
                          {QStringLiteral("feeds"),
                           QJsonObject{{QStringLiteral("events_url"), site + QStringLiteral("/cal/u/ft-5Qm2/events.ics")},
                                       {QStringLiteral("weather_url"), site + QStringLiteral("/cal/u/ft-5Qm2/weather.ics")},
                                       {QStringLiteral("all_url"), site + QStringLiteral("/cal/u/ft-5Qm2/all.ics")},
                                       {QStringLiteral("public_events_url"), QJsonValue::Null}}}};
    return true;
}

// One counter serves every prefix, so no two values from this object are equal, and a run gives
// the same values each time. The first call with "at" computes 1 * 7919 + 104729 = 112648 and
// returns "at-1-MTEyNjQ4".
QString FakeAccountService::fresh(const char *prefix)
{
    const int serial = ++m_counter;
    return QStringLiteral("%1-%2-%3")
        .arg(QLatin1String(prefix))
        .arg(serial)
        .arg(QString::fromLatin1(base64URL(QByteArray::number(serial * 7919 + 104729))));
}

FakeAccountService::Response FakeAccountService::redirect(const QByteArray &location, int code)
{
    Response response = Response::reply(code);
    response.headers.append(std::pair<QByteArray, QByteArray>("Location", location));
    return response;
}

FakeAccountService::Response FakeAccountService::closed()
{
    // An answer cut short: the body is 16 bytes of unfinished JSON while the header promises 4096.
    // omitLength is set because the length is written by hand here.
    Response response = Response::reply(200, R"({"access_token":)");
    response.omitLength = true;
    response.headers.append(std::pair<QByteArray, QByteArray>("Content-Length", "4096"));
    return response;
}

FakeAccountService::Response FakeAccountService::json(int code, const QJsonObject &document)
{
    Response response = Response::reply(code, QJsonDocument(document).toJson(QJsonDocument::Compact));
    response.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
    return response;
}

// The query is cut off before comparing, so requests that differ only in their parameters are all
// returned, in the order of requests().
QList<FakeAccountService::Request> FakeAccountService::requestsTo(const QByteArray &path) const
{
    QList<Request> out;
    for (const Request &request : requests())
        if (request.target.split('?').value(0) == path)
            out.append(request);
    return out;
}

QList<std::pair<QString, QString>> FakeAccountService::formFields(const QByteArray &body)
{
    QList<std::pair<QString, QString>> fields;
    // Splitting an empty body would give one empty part and so one blank field.
    if (body.isEmpty())
        return fields;
    for (QByteArray part : body.split('&')) {
        // The order matters: plus signs become spaces and the part is split at its first "="
        // before percent decoding, so encoded signs survive. "a+b=c%2Bd%3De" gives the name "a b"
        // and the value "c+d=e".
        part.replace('+', ' ');
        const qsizetype equals = part.indexOf('=');
        const QByteArray name = equals < 0 ? part : part.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : part.mid(equals + 1);
        fields.append({QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value)});
    }
    return fields;
}

// The first field of that name wins. A missing field and one without a value both come back empty.
QString FakeAccountService::formField(const QByteArray &body, const QString &name)
{
    for (const auto &[key, value] : formFields(body))
        if (key == name)
            return value;
    return {};
}

QString FakeAccountService::idToken(const QJsonObject &header, const QJsonObject &claims)
{
    const QByteArray head = base64URL(QJsonDocument(header).toJson(QJsonDocument::Compact));
    const QByteArray body = base64URL(QJsonDocument(claims).toJson(QJsonDocument::Compact));
    // The last part is a constant, not computed from the other two, so edited claims still give a
    // token of the right form.
    return QString::fromLatin1(head + '.' + body + '.' + base64URL("not-a-real-signature"));
}

// Does what a browser visit to the sign-in page would lead to, with no page and no user: checks
// the request and returns the callback address with a code or an error. A test can call it
// directly, and route() uses it for the redirect.
QUrl FakeAccountService::authorize(const QUrl &address)
{
    const CalendarAccountService local = service();
    const QUrlQuery query(address);
    const auto item = [&query](const char *name) { return query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded); };
    QUrlQuery back;
    // Every part of the request must be right for a code to be given. The scope is split into
    // whole words at spaces; QUrlQuery does not turn "+" into a space, so "openid+email" would be
    // a single word and be refused.
    const bool good = address.path() == QLatin1String(kAuthorizePath) && item("client_id") == local.clientID &&
        item("redirect_uri") == local.callback.toString() && item("response_type") == QLatin1String("code") &&
        item("code_challenge_method") == QLatin1String("S256") && !item("code_challenge").isEmpty() && !item("nonce").isEmpty() &&
        !item("state").isEmpty() && item("scope").split(QLatin1Char(' ')).contains(QLatin1String("openid"));
    if (good) {
        const QString code = fresh("code");
        // token() later checks the exchange against the challenge and redirect kept here, and
        // copies the nonce into the id token.
        m_codes.insert(code, Grant{item("code_challenge"), item("nonce"), item("redirect_uri")});
        back.addQueryItem(QStringLiteral("code"), code);
    } else {
        back.addQueryItem(QStringLiteral("error"), QStringLiteral("invalid_request"));
    }
    // The state goes back with an error too, so the client can match either answer to its request.
    back.addQueryItem(QStringLiteral("state"), item("state"));
    QUrl callback = local.callback;
    callback.setQuery(back);
    return callback;
}

// A shortcut past the sign-in: both tokens are registered just like those from token(), so
// requests and refreshes accept them.
FakeAccountService::Tokens FakeAccountService::issueTokens()
{
    Tokens tokens{fresh("at"), fresh("rt")};
    m_accessTokens.insert(tokens.accessToken);
    m_refreshTokens.insert(tokens.refreshToken);
    return tokens;
}

// Sets revision and values as they are given, without counting up, so a test can stand in for a
// change made elsewhere.
void FakeAccountService::setSettings(qint64 revision, QJsonObject values)
{
    m_settingsRevision = revision;
    m_settingsValues = std::move(values);
}

void FakeAccountService::setWeatherCredential(qint64 revision, std::optional<QJsonObject> credential)
{
    m_weatherRevision = revision;
    m_weather = std::move(credential);
}

FakeAccountService::Response FakeAccountService::answer(const Request &request)
{
    const QByteArray path = request.target.split('?').value(0);
    // A scripted response is used once and in order, whatever the request's method. The handler
    // does not run for it, so no token is issued and no revision moves.
    QList<Response> &scripted = m_script[path];
    Response response = scripted.isEmpty() ? route(request, path) : scripted.takeFirst();
    // Added to any delay the response already carries.
    response.delayMs += m_delays.value(path, 0);
    if (const auto edit = m_shapes.value(path))
        edit(response);
    return response;
}

// Paths whose method is tested here fall through to 404 for any other method; those handed on
// whole, such as settings, check the method themselves and answer 405.
FakeAccountService::Response FakeAccountService::route(const Request &request, const QByteArray &path)
{
    const CalendarAccountService local = service();
    const QByteArray &method = request.method;
    if (path == kDiscoveryPath && method == "GET") {
        QJsonObject document{
            {QStringLiteral("issuer"), local.issuer.toString()},
            {QStringLiteral("authorization_endpoint"), local.at(QLatin1String(kAuthorizePath)).toString()},
            {QStringLiteral("token_endpoint"), local.at(QLatin1String(kTokenPath)).toString()},
            {QStringLiteral("userinfo_endpoint"), local.at(QLatin1String(kUserInfoPath)).toString()},
            {QStringLiteral("revocation_endpoint"), local.at(QLatin1String(kRevokePath)).toString()},
            {QStringLiteral("scopes_supported"), QJsonArray{QStringLiteral("openid"), QStringLiteral("email")}},
        };
        if (m_discoveryEdit)
            m_discoveryEdit(document);
        return json(200, document);
    }
    if (path == kAuthorizePath && method == "GET")
        return redirect(authorize(baseUrl().resolved(request.url())).toEncoded());
    if (path == kTokenPath && method == "POST")
        return token(request);
    if (path == kUserInfoPath && method == "GET") {
        if (!authorised(request))
            return status(401);
        QJsonObject user{{QStringLiteral("sub"), m_account.sub}};
        // Absent details are left out of the document, not sent as null.
        if (m_account.email)
            user.insert(QStringLiteral("email"), *m_account.email);
        if (m_account.name)
            user.insert(QStringLiteral("name"), *m_account.name);
        if (m_userInfoEdit)
            m_userInfoEdit(user);
        return json(200, user);
    }
    if (path == kRevokePath && method == "POST") {
        if (request.headers.value("content-type") != "application/x-www-form-urlencoded" ||
            formField(request.body, QStringLiteral("client_id")) != local.clientID)
            return status(400);
        const QString token = formField(request.body, QStringLiteral("token"));
        // The token may be of either kind, so both sets are tried, and an unknown one still gets
        // 200. The sets are not linked: revoking a refresh token leaves its access token accepted.
        m_accessTokens.remove(token);
        m_refreshTokens.remove(token);
        return status(200, {});
    }
    if (path == kSettingsPath)
        return settings(request);
    if (path == kFeedsPath && method == "GET")
        return authorised(request) ? json(200, m_feeds) : status(401);
    if (path == kConnectionsPath && method == "POST") {
        if (!authorised(request))
            return status(401);
        // Any JSON object will do; its contents are not looked at.
        return jsonObject(request.body) ? json(201, connectionDocument()) : status(400);
    }
    if (path == kWeatherPath)
        return weather(request);
    if (path == kAIPath)
        return ai(request);
    if (path == kOpenRouterPath)
        return openRouter(request);
    return status(404);
}

// The content type is compared as a whole, so one with a charset added is refused, as is a foreign
// client id.
FakeAccountService::Response FakeAccountService::token(const Request &request)
{
    const CalendarAccountService local = service();
    const auto field = [&request](const char *name) { return formField(request.body, QLatin1String(name)); };
    const Response refused = json(400, QJsonObject{{QStringLiteral("error"), QStringLiteral("invalid_grant")}});
    if (request.headers.value("content-type") != "application/x-www-form-urlencoded" || field("client_id") != local.clientID)
        return refused;
    if (field("grant_type") == QLatin1String("authorization_code")) {
        const auto grant = m_codes.constFind(field("code"));
        if (grant == m_codes.constEnd())
            return refused;
        const Grant used = *grant;
        // The code is used up before the verifier is checked, so a failed exchange cannot be
        // repeated with it. The grant is copied first because erasing ends the iterator.
        m_codes.erase(grant);
        // The verifier's SHA-256 in URL base64 must equal the challenge given at sign-in, which
        // ties the exchange to the client that began it.
        const QByteArray challenge =
            base64URL(QCryptographicHash::hash(field("code_verifier").toUtf8(), QCryptographicHash::Sha256));
        if (field("redirect_uri") != used.redirect || QString::fromLatin1(challenge) != used.challenge)
            return refused;
        return tokens(used.nonce, true);
    }
    if (field("grant_type") == QLatin1String("refresh_token")) {
        const QString refresh = field("refresh_token");
        if (!m_refreshTokens.contains(refresh))
            return refused;
        // With rotation the old refresh token ends here and tokens() hands out a new one; without
        // it the old one stays valid and the answer carries none.
        if (m_rotate)
            m_refreshTokens.remove(refresh);
        return tokens({}, false);
    }
    return json(400, QJsonObject{{QStringLiteral("error"), QStringLiteral("unsupported_grant_type")}});
}

// A code exchange brings a refresh token and an id token; a refresh brings an id token never and a
// refresh token only with rotation.
FakeAccountService::Response FakeAccountService::tokens(const QString &nonce, bool withIdToken)
{
    const CalendarAccountService local = service();
    const QString access = fresh("at");
    m_accessTokens.insert(access);
    // The lifetime is only announced: authorised() looks at the set of tokens and not at the time.
    QJsonObject answer{{QStringLiteral("access_token"), access},
                       {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                       {QStringLiteral("expires_in"), m_lifetime},
                       {QStringLiteral("scope"), local.scopes}};
    if (withIdToken || m_rotate) {
        const QString refresh = fresh("rt");
        m_refreshTokens.insert(refresh);
        answer.insert(QStringLiteral("refresh_token"), refresh);
    }
    if (withIdToken) {
        // Taken once and rounded down, so both times are whole seconds exactly 600 apart: 1000.7
        // gives 1000 and 1600.
        const double now = unixNow();
        QJsonObject header{{QStringLiteral("alg"), QStringLiteral("RS256")}, {QStringLiteral("kid"), QStringLiteral("k1")}};
        QJsonObject claims{{QStringLiteral("iss"), local.issuer.toString()}, {QStringLiteral("aud"), local.clientID},
                           {QStringLiteral("sub"), m_account.sub},           {QStringLiteral("nonce"), nonce},
                           {QStringLiteral("exp"), std::floor(now) + 600},   {QStringLiteral("iat"), std::floor(now)}};
        if (m_idTokenEdit)
            m_idTokenEdit(header, claims);
        answer.insert(QStringLiteral("id_token"), idToken(header, claims));
    }
    // Runs last, so a test's edit sees the finished answer, id token included.
    if (m_tokenEdit)
        m_tokenEdit(answer);
    return json(200, answer);
}

bool FakeAccountService::authorised(const Request &request) const
{
    const QByteArray value = request.headers.value("authorization");
    return value.startsWith("Bearer ") && m_accessTokens.contains(QString::fromUtf8(value.mid(7)));
}

QJsonObject FakeAccountService::settingsDocument() const
{
    return QJsonObject{{QStringLiteral("schema"), QStringLiteral("quorlen.product-settings.v1")},
                       {QStringLiteral("product"), QStringLiteral("calendar")},
                       {QStringLiteral("revision"), m_settingsRevision},
                       {QStringLiteral("values"), m_settingsValues}};
}

// Checks run in a fixed order: token, method, form of the body, then revision. A write must name
// the revision it was based on.
FakeAccountService::Response FakeAccountService::settings(const Request &request)
{
    if (!authorised(request))
        return status(401);
    if (request.method == "GET")
        return json(200, settingsDocument());
    if (request.method != "PUT")
        return status(405);
    const std::optional<QJsonObject> body = jsonObject(request.body);
    if (!body || !hasExactly(*body, {QStringLiteral("expected_revision"), QStringLiteral("values")}) ||
        !body->value(QStringLiteral("values")).isObject() || !body->value(QStringLiteral("expected_revision")).isDouble())
        return status(400);
    // Plays another device that wrote first. At revision 5 with one conflict set, a PUT expecting
    // 5 gets 409 and the revision becomes 6; the client has to read again and send 6, which is
    // stored as 7. A malformed body uses up no conflict.
    if (m_conflicts > 0) {
        --m_conflicts;
        ++m_settingsRevision;
        return status(409);
    }
    if (body->value(QStringLiteral("expected_revision")).toInteger() != m_settingsRevision)
        return status(409);
    // The values are replaced as a whole; a key the client leaves out is gone.
    m_settingsValues = body->value(QStringLiteral("values")).toObject();
    ++m_settingsRevision;
    return json(200, settingsDocument());
}

QJsonObject FakeAccountService::connectionDocument() const
{
    // A document set by the test replaces the default entirely.
    if (!m_connection.isEmpty())
        return m_connection;
    return QJsonObject{{QStringLiteral("schema"), QStringLiteral("quorlen.account-connection.v1")},
                       {QStringLiteral("service"), QStringLiteral("calendar")},
                       {QStringLiteral("confirmed_at"), QStringLiteral("2026-12-17T04:35:14.250Z")},
                       {QStringLiteral("manage_url"), service().productAccountPage.toString()}};
}

QJsonObject FakeAccountService::weatherDocument() const
{
    QJsonObject document{{QStringLiteral("schema"), QStringLiteral("quorlen.zazivizazir-credential.v1")},
                         {QStringLiteral("revision"), m_weatherRevision},
                         {QStringLiteral("updated_at"), QStringLiteral("2026-12-17T04:00:00Z")}};
    // Without a credential the key is missing, but the revision is still reported, since the next
    // write needs it.
    if (m_weather)
        document.insert(QStringLiteral("credential"), *m_weather);
    return document;
}

FakeAccountService::Response FakeAccountService::weather(const Request &request)
{
    if (!authorised(request))
        return status(401);
    if (request.method == "GET")
        return json(200, weatherDocument());
    const std::optional<QJsonObject> body = jsonObject(request.body);
    // The body is read before the method is judged, so an unsupported method gets 405 only with a
    // usable body and 400 otherwise.
    if (!body || !body->value(QStringLiteral("expected_revision")).isDouble())
        return status(400);
    const bool replace = request.method == "PUT";
    if (!replace && request.method != "DELETE")
        return status(405);
    const QJsonValue credential = body->value(QStringLiteral("credential"));
    if (replace &&
        (!hasExactly(*body, {QStringLiteral("expected_revision"), QStringLiteral("credential")}) || !credential.isObject()))
        return status(400);
    // A removal carries a body too, with the revision and nothing else.
    if (!replace && !hasExactly(*body, {QStringLiteral("expected_revision")}))
        return status(400);
    if (body->value(QStringLiteral("expected_revision")).toInteger() != m_weatherRevision)
        return status(409);
    m_weather = replace ? std::optional(credential.toObject()) : std::nullopt;
    // Removing counts as a change. From revision 2, a PUT gives 3 and a DELETE 4, so a PUT that
    // still expects 3 gets 409.
    ++m_weatherRevision;
    return json(200, weatherDocument());
}

// Shares the stored key with openRouterDocument(), so saving or deleting it there changes this
// answer as well. Validity just follows whether a key is stored.
QJsonObject FakeAccountService::aiDocument() const
{
    return QJsonObject{{QStringLiteral("schema"), QStringLiteral("quorlen.project-ai.v1")},
                       {QStringLiteral("project"), QStringLiteral("calendar")},
                       {QStringLiteral("configured"), m_openRouterKey.has_value()},
                       {QStringLiteral("key_valid"), m_openRouterKey.has_value()},
                       {QStringLiteral("enabled"), m_aiEnabled},
                       {QStringLiteral("model"), QStringLiteral("deepseek/deepseek-v4-flash-0731")},
                       {QStringLiteral("manage_url"), service().manageURL.toString()}};
}

FakeAccountService::Response FakeAccountService::ai(const Request &request)
{
    if (!authorised(request))
        return status(401);
    if (request.method == "GET")
        return json(200, aiDocument());
    if (request.method != "PATCH")
        return status(405);
    const std::optional<QJsonObject> body = jsonObject(request.body);
    if (!body || !hasExactly(*body, {QStringLiteral("enabled")}) || !body->value(QStringLiteral("enabled")).isBool())
        return status(400);
    // Stored whether or not there is a key; the two are reported independently.
    m_aiEnabled = body->value(QStringLiteral("enabled")).toBool();
    return json(200, aiDocument());
}

QJsonObject FakeAccountService::openRouterDocument() const
{
    QJsonObject document{{QStringLiteral("schema"), QStringLiteral("quorlen.openrouter-credential.v1")},
                         {QStringLiteral("configured"), m_openRouterKey.has_value()},
                         {QStringLiteral("key_valid"), m_openRouterKey.has_value()},
                         {QStringLiteral("manage_url"), service().manageURL.toString()}};
    // Always present, as null without a key, unlike the weather credential, which is left out.
    document.insert(QStringLiteral("validated_at"),
                    m_openRouterKey ? QJsonValue(QStringLiteral("2026-12-17T04:00:00Z")) : QJsonValue(QJsonValue::Null));
    return document;
}

// There is no revision here, so the last write wins, and deleting a key that is not there also
// answers 200. Reading is refused with 405; the key's state is read through ai().
FakeAccountService::Response FakeAccountService::openRouter(const Request &request)
{
    if (!authorised(request))
        return status(401);
    if (request.method == "DELETE") {
        m_openRouterKey.reset();
        return json(200, openRouterDocument());
    }
    if (request.method != "PUT")
        return status(405);
    const std::optional<QJsonObject> body = jsonObject(request.body);
    if (!body || !hasExactly(*body, {QStringLiteral("key")}) || !body->value(QStringLiteral("key")).isString())
        return status(400);
    // Any string is taken as a valid key. The answer reports only that one is stored, not the key
    // itself.
    m_openRouterKey = body->value(QStringLiteral("key")).toString();
    return json(200, openRouterDocument());
}

} // namespace brisvane::testing
