// The test provider itself: a sign-in walked by the scripted browser, the code exchanged by hand
// with PKCE, and the tokens used on the account documents. Token texts never reach a failure
// message: comparisons on them use QVERIFY.

#include "support/OidcProviderProcess.h"
#include "support/ScriptedBrowser.h"
#include "support/TaskRunner.h"

#include <QCoro/QCoroNetworkReply>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTest>
#include <QUrlQuery>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// The client id and the callback have to match the provider's registration exactly, or it refuses
// the authorization request. The id is also compared with the audience of the ID token.
const QString kClientID = QStringLiteral("gvqqrfka-fermeniz-wmeya");
// An app scheme followed by a path and no host, which is why signIn expects an empty host in the
// callback.
const QString kCallback = QStringLiteral("org.brisvane.calendar.macos:/oauth/callback");
// openid makes the provider add an ID token to the answer, and offline_access is the standard way
// to ask for a refresh token.
const QString kScopes = QStringLiteral("openid email profile offline_access settings:calendar");
const QString kSettingsPath = QStringLiteral("/api/accounts/settings/calendar/");

// What remains of a finished HTTP reply. The status stays 0 when no HTTP status arrived, for
// example when the connection failed.
struct Answer
{
    int status = 0;
    QByteArray body;
    // A body that is not a JSON object gives an empty object, so a wrong answer turns up as
    // missing values in the checks.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// Uses the URL alphabet and drops the padding, as PKCE prescribes for an S256 challenge. Ordinary
// base64 with +, / or = would not match what the provider works out.
QString base64URL(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// 32 bytes are 256 bits, and at 6 bits a character that makes 43 characters, the shortest verifier
// that PKCE allows. Fewer bytes would make the verifier too short.
QString randomText()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return base64URL(bytes);
}

// Decodes one of the parts between the dots: 0 is the header, 1 the claims. The signature is not
// checked here, and a part that is missing or malformed gives an empty object.
QJsonObject jwtPart(const QString &token, int part)
{
    const QByteArray piece = token.section(QLatin1Char('.'), part, part).toLatin1();
    return QJsonDocument::fromJson(QByteArray::fromBase64(piece, QByteArray::Base64UrlEncoding)).object();
}

// Names and values are encoded before they are joined, so an & or = inside a token cannot split a
// field, and a + is not read as a space.
QByteArray form(const QList<std::pair<QString, QString>> &fields)
{
    QByteArrayList out;
    for (const auto &[name, value] : fields)
        out << QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    return out.join('&');
}

// The random values of one attempt, made with the object and needed until its end: the callback
// echoes the state, the ID token carries the nonce, and the exchange presents the verifier. A new
// attempt needs a new object.
struct SignIn
{
    QString state = randomText();
    QString nonce = randomText();
    QString verifier = randomText();

    // The hash is taken over the text of the verifier, not over the bytes it was made from,
    // because the text is what the provider receives and hashes.
    QString challenge() const { return base64URL(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)); }

    QUrl authorize(const QUrl &endpoint, bool switchAccount) const
    {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("client_id"), kClientID);
        query.addQueryItem(QStringLiteral("redirect_uri"), kCallback);
        query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
        query.addQueryItem(QStringLiteral("scope"), kScopes);
        query.addQueryItem(QStringLiteral("state"), state);
        query.addQueryItem(QStringLiteral("nonce"), nonce);
        query.addQueryItem(QStringLiteral("code_challenge"), challenge());
        query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
        if (switchAccount)
            query.addQueryItem(QStringLiteral("prompt"), QStringLiteral("login"));
        QUrl url = endpoint;
        // The query is handed over fully encoded and read strictly, so QUrl keeps the encoding as
        // it is and does not try to correct it.
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
        return url;
    }
};

} // namespace

class OidcProviderHarnessTest : public QObject
{
    Q_OBJECT

private:
    // One provider serves the whole class, from initTestCase until the test object goes. Its
    // settings and tokens outlast a single test, so a test must not assume a fresh state.
    OidcProviderProcess m_provider;
    QNetworkAccessManager m_network;
    QJsonObject m_discovery;

    // Sends one request and waits for its end. The lambda captures the parameters by reference,
    // which holds because runTask delivers the answer within the same expression, while they still
    // exist.
    Answer send(const QByteArray &method, const QUrl &url, const QString &bearer = {}, const QByteArray &body = {},
                const QByteArray &contentType = {})
    {
        return runTask([&]() -> QCoro::Task<Answer> {
            QNetworkRequest request(url);
            // A redirect comes back with its own status instead of being followed, so a login page
            // behind it cannot pass for the 200 of a document.
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
            // A provider that stops responding ends the request after 15 seconds instead of
            // hanging the run.
            request.setTransferTimeout(15000);
            // An empty bearer leaves the header out altogether, which is how the tests ask for a
            // document without signing in.
            if (!bearer.isEmpty())
                request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
            if (!contentType.isEmpty())
                request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
            QNetworkReply *reply = m_network.sendCustomRequest(request, method, body);
            co_await reply;
            // deleteLater leaves the deletion to the event loop, so the status and body can still
            // be read in the next statement.
            reply->deleteLater();
            co_return Answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
        }());
    }

    // A name that the discovery document lacks gives an empty URL, which the discovery test
    // rejects through isValid.
    QUrl endpoint(const char *name) const { return QUrl(m_discovery.value(QLatin1String(name)).toString()); }
    QUrl document(const QString &path) const { return m_provider.origin().resolved(QUrl(path)); }

    // No bearer goes with a token request: the client names itself with client_id in the form, and
    // the code with its verifier, or the refresh token, entitles it to the answer.
    Answer token(const QList<std::pair<QString, QString>> &fields)
    {
        return send("POST", endpoint("token_endpoint"), {}, form(fields), "application/x-www-form-urlencoded");
    }

    // Signs in through the pages and exchanges the code; the token answer lands in `tokens`.
    void signIn(bool switchAccount, QJsonObject &tokens)
    {
        // A check that fails in here returns from signIn and not from the test that called it.
        // Callers therefore have to look at currentTestFailed() before they use tokens, which may
        // still be empty.
        const SignIn attempt;
        ScriptedBrowser browser;
        const auto walked = runTask(browser.signIn(attempt.authorize(endpoint("authorization_endpoint"), switchAccount)));
        // The message expression may be evaluated even when the check passes, so error() is asked
        // for on a failed result alone.
        QVERIFY2(walked.ok(), qPrintable(walked.ok() ? QString() : walked.error()));
        // Login and consent both have to appear, in this order. Several tests sign in against the
        // same provider, so the Allow form has to come up again even after an earlier test has
        // allowed this client.
        QCOMPARE(browser.formsSubmitted(), (QStringList{QStringLiteral("Sign in"), QStringLiteral("Allow")}));

        const QUrl callback = walked.value();
        QCOMPARE(callback.scheme(), QStringLiteral("org.brisvane.calendar.macos"));
        QVERIFY(callback.host().isEmpty());
        QCOMPARE(callback.path(), QStringLiteral("/oauth/callback"));
        const QUrlQuery query(callback);
        QVERIFY2(query.queryItemValue(QStringLiteral("state")) == attempt.state, "the callback does not echo the state");
        QVERIFY(!query.hasQueryItem(QStringLiteral("error")));
        // Taken out fully decoded because form() encodes it again for the exchange. A code left
        // encoded would reach the provider encoded twice.
        const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        QVERIFY(!code.isEmpty());

        // Both exchanges send the same code and differ in the verifier alone, so a different
        // outcome can be put down to PKCE.
        const auto exchange = [&](const QString &verifier) {
            return token({{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                          {QStringLiteral("code"), code},
                          {QStringLiteral("client_id"), kClientID},
                          {QStringLiteral("redirect_uri"), kCallback},
                          {QStringLiteral("code_verifier"), verifier}});
        };
        // PKCE is enforced: the wrong verifier is refused (and burns nothing the right one needs).
        QCOMPARE(exchange(randomText()).status, 400);
        const Answer answer = exchange(attempt.verifier);
        QCOMPARE(answer.status, 200);
        tokens = answer.json();
        QCOMPARE(tokens.value(QLatin1String("token_type")).toString().toLower(), QStringLiteral("bearer"));
        // A missing expires_in reads as 0, so it fails here as well.
        QVERIFY(tokens.value(QLatin1String("expires_in")).toDouble() > 0);
        QVERIFY(!tokens.value(QLatin1String("access_token")).toString().isEmpty());
        QVERIFY(!tokens.value(QLatin1String("refresh_token")).toString().isEmpty());

        const QString idToken = tokens.value(QLatin1String("id_token")).toString();
        // Two dots separate the three parts of a signed token: header, claims and signature.
        QCOMPARE(idToken.count(QLatin1Char('.')), 2);
        QCOMPARE(jwtPart(idToken, 0).value(QLatin1String("alg")).toString(), QStringLiteral("RS256"));
        const QJsonObject claims = jwtPart(idToken, 1);
        QCOMPARE(claims.value(QLatin1String("iss")).toString(), m_provider.issuer().toString());
        const QJsonValue audience = claims.value(QLatin1String("aud"));
        // OpenID Connect allows the audience to be a single text or a list. Both forms pass, but a
        // list has to hold this client and nobody else.
        QVERIFY(audience.toString() == kClientID || audience.toArray() == QJsonArray{kClientID});
        QVERIFY2(claims.value(QLatin1String("nonce")).toString() == attempt.nonce, "the ID token does not carry the nonce");
        const double now = double(QDateTime::currentSecsSinceEpoch());
        QVERIFY(claims.value(QLatin1String("exp")).toDouble() > now);
        // Leaves 60 seconds for clocks that differ: with now at 1000, a token issued at 1060 still
        // passes and one at 1061 fails.
        QVERIFY(claims.value(QLatin1String("iat")).toDouble() <= now + 60);
        QVERIFY(!claims.value(QLatin1String("sub")).toString().isEmpty());
    }

    // Leaves the whole token answer in tokens and returns the access token. After a failed sign-in
    // that text can be empty, and send() would then make a request without a bearer, so callers
    // check for the failure first.
    QString signedIn(QJsonObject &tokens)
    {
        signIn(false, tokens);
        return tokens.value(QLatin1String("access_token")).toString();
    }

private slots:
    // Qt Test runs this before the other functions and skips them if it fails, so they can count
    // on a running provider and a filled m_discovery.
    void initTestCase()
    {
        // The provider runs on this machine, and a proxy configured for the system could keep the
        // requests from reaching it.
        m_network.setProxy(QNetworkProxy::NoProxy);
        QVERIFY2(m_provider.start(), qPrintable(m_provider.error()));
        // OpenID Connect fixes this path below the issuer. The provider's own endpoints are then
        // taken from the document it returns and not written out in the tests.
        const Answer answer =
            send("GET", QUrl(m_provider.issuer().toString() + QStringLiteral("/.well-known/openid-configuration")));
        QCOMPARE(answer.status, 200);
        m_discovery = answer.json();
    }

    void discoveryNamesTheIssuerAndEveryEndpoint()
    {
        QCOMPARE(m_provider.issuer().toString(), m_provider.origin().toString() + QStringLiteral("/o"));
        QCOMPARE(m_discovery.value(QLatin1String("issuer")).toString(), m_provider.issuer().toString());
        for (const char *name : {"authorization_endpoint", "token_endpoint", "userinfo_endpoint", "revocation_endpoint"}) {
            const QUrl url = endpoint(name);
            // Host and port have to be the provider's own, or later tests would send their codes
            // and tokens to another server. The name is passed as the message because the loop
            // alone would not tell which endpoint failed.
            QVERIFY2(url.isValid() && url.host() == QLatin1String("127.0.0.1") && url.port() == m_provider.origin().port(), name);
        }
        QVERIFY(m_discovery.value(QLatin1String("code_challenge_methods_supported")).toArray().contains(QStringLiteral("S256")));
    }

    void signInYieldsTokensThatOpenTheDocuments_data()
    {
        QTest::addColumn<bool>("switchAccount");
        QTest::newRow("first sign-in") << false;
        // prompt=login drops offline_access on the provider's side; a refresh token must come anyway.
        QTest::newRow("switching account") << true;
    }

    void signInYieldsTokensThatOpenTheDocuments()
    {
        QFETCH(bool, switchAccount);
        QJsonObject tokens;
        signIn(switchAccount, tokens);
        if (QTest::currentTestFailed())
            return;
        const QString access = tokens.value(QLatin1String("access_token")).toString();

        const Answer user = send("GET", endpoint("userinfo_endpoint"), access);
        QCOMPARE(user.status, 200);
        // OpenID Connect requires the subject from userinfo to equal the one in the ID token;
        // otherwise the two answers may describe different accounts.
        QCOMPARE(user.json().value(QLatin1String("sub")),
                 jwtPart(tokens.value(QLatin1String("id_token")).toString(), 1).value(QLatin1String("sub")));
        QVERIFY(!user.json().value(QLatin1String("email")).toString().isEmpty());

        const Answer settings = send("GET", document(kSettingsPath), access);
        QCOMPARE(settings.status, 200);
        QCOMPARE(settings.json().value(QLatin1String("schema")).toString(), QStringLiteral("quorlen.product-settings.v1"));
        QCOMPARE(settings.json().value(QLatin1String("product")).toString(), QStringLiteral("calendar"));
        QVERIFY(settings.json().value(QLatin1String("values")).isObject());

        // One request has no token and the next a made-up one, so a header that merely looks right
        // must not open the document either.
        QCOMPARE(send("GET", document(kSettingsPath)).status, 401);
        QCOMPARE(send("GET", document(kSettingsPath), randomText()).status, 401);
    }

    void documentsAnswerInTheirFormats()
    {
        QJsonObject tokens;
        const QString access = signedIn(tokens);
        if (QTest::currentTestFailed())
            return;

        const Answer feeds = send("GET", document(QStringLiteral("/api/brisvane/feeds/me/")), access);
        QCOMPARE(feeds.status, 200);
        QCOMPARE(feeds.json().value(QLatin1String("schema")).toString(), QStringLiteral("quorlen.brisvane-feeds.v1"));
        QVERIFY(feeds.json().value(QLatin1String("feeds")).isObject());

        const Answer connection =
            send("POST", document(QStringLiteral("/api/accounts/connections/")), access, "{}", "application/json");
        QCOMPARE(connection.status, 200);
        const QJsonObject confirmed = connection.json();
        QCOMPARE(confirmed.value(QLatin1String("schema")).toString(), QStringLiteral("quorlen.account-connection.v1"));
        QCOMPARE(confirmed.value(QLatin1String("service")).toString(), QStringLiteral("calendar"));
        // fromString gives an invalid date for a text that is missing or badly formed, so this
        // covers both.
        QVERIFY(QDateTime::fromString(confirmed.value(QLatin1String("confirmed_at")).toString(), Qt::ISODateWithMs).isValid());
        QCOMPARE(confirmed.value(QLatin1String("manage_url")).toString(),
                 m_provider.origin().toString() + QStringLiteral("/calendar/account"));

        const Answer weather = send("GET", document(QStringLiteral("/api/accounts/credentials/zazivizazir/")), access);
        QCOMPARE(weather.status, 200);
        QCOMPARE(weather.json().value(QLatin1String("schema")).toString(), QStringLiteral("quorlen.zazivizazir-credential.v1"));
        // JSON has one kind of number, for which isDouble stands. A revision that is missing or
        // sent as text fails here.
        QVERIFY(weather.json().value(QLatin1String("revision")).isDouble());

        for (const QString &path :
             {QStringLiteral("/api/brisvane/feeds/me/"), QStringLiteral("/api/accounts/credentials/zazivizazir/")})
            QCOMPARE(send("GET", document(path)).status, 401);
        // Checked outside the loop because this address is used with POST, while the loop sends
        // GET.
        QCOMPARE(send("POST", document(QStringLiteral("/api/accounts/connections/")), {}, "{}", "application/json").status, 401);
    }

    void settingsReplaceOnlyAtTheCurrentRevision()
    {
        QJsonObject tokens;
        const QString access = signedIn(tokens);
        if (QTest::currentTestFailed())
            return;
        // The revision is read and not assumed, so the test holds whatever was written to the
        // shared provider before.
        const qint64 revision = send("GET", document(kSettingsPath), access).json().value(QLatin1String("revision")).toInteger();
        const auto put = [&](qint64 expected, const QJsonObject &values) {
            const QJsonObject body{{QStringLiteral("expected_revision"), expected}, {QStringLiteral("values"), values}};
            return send("PUT", document(kSettingsPath), access, QJsonDocument(body).toJson(QJsonDocument::Compact),
                        "application/json");
        };
        const QJsonObject values{
            {QStringLiteral("calendarPreferences"), QJsonObject{{QStringLiteral("theme"), QStringLiteral("dark")}}}};
        const Answer written = put(revision, values);
        QCOMPARE(written.status, 200);
        QCOMPARE(written.json().value(QLatin1String("revision")).toInteger(), revision + 1);
        QCOMPARE(written.json().value(QLatin1String("values")).toObject(), values);
        // The first write raised the revision, so the old number is now outdated. If it was 4, the
        // document stands at 5 and a write that still expects 4 gets a conflict.
        QCOMPARE(put(revision, QJsonObject{}).status, 409);
        // The refused write carried an empty object, so finding the first values again shows that
        // it changed nothing.
        QCOMPARE(send("GET", document(kSettingsPath), access).json().value(QLatin1String("values")).toObject(), values);
    }

    void refreshRotatesTheRefreshToken()
    {
        QJsonObject tokens;
        signedIn(tokens);
        if (QTest::currentTestFailed())
            return;
        const QString first = tokens.value(QLatin1String("refresh_token")).toString();
        const auto refresh = [&](const QString &refreshToken) {
            return token({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                          {QStringLiteral("refresh_token"), refreshToken},
                          {QStringLiteral("client_id"), kClientID}});
        };
        const Answer renewed = refresh(first);
        QCOMPARE(renewed.status, 200);
        const QString second = renewed.json().value(QLatin1String("refresh_token")).toString();
        const QString access = renewed.json().value(QLatin1String("access_token")).toString();
        QVERIFY(!second.isEmpty());
        QVERIFY2(second != first, "the refresh token was not rotated");
        QCOMPARE(send("GET", document(kSettingsPath), access).status, 200);
        // The used token is tried last on purpose of order: a provider may withdraw the tokens
        // that followed when an old refresh token comes back, which would spoil the check before
        // this one.
        QCOMPARE(refresh(first).status, 400);
    }

    void revokedTokensAreRefused()
    {
        QJsonObject tokens;
        const QString access = signedIn(tokens);
        if (QTest::currentTestFailed())
            return;
        // The key picks the token out of the sign-in answer, and the hint tells the provider which
        // type it is. The client names itself in the form, so no bearer is sent.
        const auto revoke = [&](const char *key, const QString &hint) {
            return send("POST", endpoint("revocation_endpoint"), {},
                        form({{QStringLiteral("token"), tokens.value(QLatin1String(key)).toString()},
                              {QStringLiteral("token_type_hint"), hint},
                              {QStringLiteral("client_id"), kClientID}}),
                        "application/x-www-form-urlencoded");
        };
        // By the standard, revocation answers 200 even for a token the provider does not know, so
        // the status alone proves little. The checks after it therefore try both tokens out.
        QCOMPARE(revoke("refresh_token", QStringLiteral("refresh_token")).status, 200);
        QCOMPARE(revoke("access_token", QStringLiteral("access_token")).status, 200);
        QCOMPARE(send("GET", document(kSettingsPath), access).status, 401);
        QCOMPARE(token({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                        {QStringLiteral("refresh_token"), tokens.value(QLatin1String("refresh_token")).toString()},
                        {QStringLiteral("client_id"), kClientID}})
                     .status,
                 400);
    }

    void aMissingInstallFailsToStart()
    {
        // A separate object, so the shared provider goes on running for the other tests.
        OidcProviderProcess provider;
        QVERIFY(!provider.start(OidcProviderOptions{
            .accessTokenSeconds = 3600, .site = {}, .modules = QStringLiteral("/nonexistent"), .settingsValues = {}}));
        // The message has to mention setup-deps, and the full error text is printed if it does
        // not.
        QVERIFY2(provider.error().contains(QLatin1String("setup-deps")), qPrintable(provider.error()));
        QVERIFY(provider.origin().isEmpty());
    }
};

QTEST_GUILESS_MAIN(OidcProviderHarnessTest)
#include "tst_oidc_provider_harness.moc"
