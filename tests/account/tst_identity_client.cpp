/*
 * Runs CalendarIdentityClient against a fake account service that listens on the local machine,
 * and checks what the client sends, accepts and refuses. Each test, and each data row, gets a new
 * server and client from init(); it scripts, edits or slows the server's answers, runs the
 * client's task to its end and compares the outcome as text, "ok" or a failure. The static parts,
 * which are form encoding, ID token checks and status checks, are called directly with fixed
 * input. Most slots come in pairs, where the one ending in _data fills the table that its partner
 * reads with QFETCH.
 */
#include "account/AccountClientFixture.h"
#include "account/CalendarIdentityStore.h"
#include "support/TaskRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

using namespace brisvane;
using namespace brisvane::testing;
using Response = FakeAccountService::Response;
using Edit = std::function<void(QJsonObject &)>;
using ClaimsEdit = std::function<void(QJsonObject &, QJsonObject &)>;

// QTest keeps column values through Qt's meta-type system, so these function types are declared to
// it before any table uses them.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(ClaimsEdit)

namespace {

// claims() puts this nonce in the token and the direct validateIdentity() calls expect it, so a
// row that changes the claim causes a mismatch.
const QString kNonce = QStringLiteral("n-0S6_WzA2Mj");
const QString kClientID = QStringLiteral("gvqqrfka-fermeniz-wmeya");
// 2026-12-17T04:00:00Z
constexpr double kNow = 1797480000.0;

// CalendarIdentityStore::safe() turns both the timeout and the oversize failure into this
// sentence, so the detailed transport message is not what it returns.
const QString kConnectionText = QStringLiteral("Quorlen could not complete this request. Check your connection and try again.");
// 8388608 bytes, which the size test sends as 128 chunks of 64 KiB. That is long enough for the
// client to hang up while the server still has data left, which a body one byte over its cap could
// not promise.
constexpr qint64 kFarOver = 8 * 1024 * 1024;
const QByteArray kSettingsDocumentPath = "/api/accounts/settings/calendar/";

// Drops the value and keeps the failure, so that operations with different result types can be
// compared in one way. An empty optional means success.
template <typename T>
std::optional<CalendarAccountFailure> failureOf(const Result<T, CalendarAccountFailure> &result)
{
    return result.ok() ? std::nullopt : std::optional(result.error());
}

// Keeps the order and any repeats that formFields() returns. Tests sort the names before
// comparing, so a field sent twice or an extra one would still show up.
QStringList namesOf(const QByteArray &body)
{
    QStringList names;
    for (const auto &[name, value] : FakeAccountService::formFields(body))
        names.append(name);
    return names;
}

} // namespace

class IdentityClientTest : public QObject
{
    Q_OBJECT

private:
    // Both members live for one test: init() sets them and cleanup() clears them again. The client
    // is built from the fake's address, so it must not outlive the server.
    FakeAccountService *m_fake = nullptr;
    std::unique_ptr<CalendarIdentityClient> m_client;

    // Browser sign-in against the fake up to the code, then the code exchange.
    Result<CalendarOIDC::Session, CalendarAccountFailure> signIn()
    {
        // qFatal() ends the whole run here, because without an attempt, or without a code further
        // down, there is nothing to test. A failed discovery or exchange is returned instead,
        // since tests expect some of those.
        const auto attempt = CalendarOIDC::Request::make();
        if (!attempt)
            qFatal("no random bytes");
        const auto endpoints = runTask(m_client->discovery());
        if (!endpoints)
            return Result<CalendarOIDC::Session, CalendarAccountFailure>::failure(endpoints.error());
        const auto page = attempt->authorize(endpoints->authorization_endpoint, false, m_fake->service());
        const auto code = attempt->code(m_fake->authorize(*page), m_fake->service());
        if (!code)
            qFatal("the fake refused the sign-in");
        // The code has to go back with the attempt that asked for it, because the verifier held in
        // that attempt must match the challenge sent to the sign-in page.
        return runTask(m_client->exchange(*code, *attempt));
    }

    // A set of claims that passes every check at `now`: issued at that moment and valid for 600
    // seconds more. Rows alter one claim at a time, so a refusal can be traced to that claim.
    static QJsonObject claims(double now)
    {
        return QJsonObject{{QStringLiteral("iss"), QStringLiteral("https://accounts.quorlen.com/o")},
                           {QStringLiteral("aud"), kClientID},
                           {QStringLiteral("sub"), QStringLiteral("account-7f3a")},
                           {QStringLiteral("nonce"), kNonce},
                           {QStringLiteral("exp"), now + 600},
                           {QStringLiteral("iat"), now}};
    }

    // The operation that asks `path`: discovery, a token refresh (the token answer, then the
    // user info) or a settings read.
    std::optional<CalendarAccountFailure> askFor(const QByteArray &path)
    {
        if (path == FakeAccountService::kDiscoveryPath)
            return failureOf(runTask(m_client->discovery()));
        if (path == kSettingsDocumentPath)
            return failureOf(runTask(m_client->settings(sessionAt(*m_fake))));
        // One refresh covers both the token and the user info path, as it asks them one after the
        // other.
        return failureOf(runTask(m_client->refresh(sessionAt(*m_fake))));
    }

    // One row for each path askFor() asks.
    void addAskedPaths()
    {
        // This helper is an ordinary private method and not a slot, so QTest does not run it as a
        // test. A _data slot has to call it.
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("discovery") << QByteArray(FakeAccountService::kDiscoveryPath);
        QTest::newRow("token") << QByteArray(FakeAccountService::kTokenPath);
        QTest::newRow("user info") << QByteArray(FakeAccountService::kUserInfoPath);
        QTest::newRow("settings") << kSettingsDocumentPath;
    }

private slots:
    void init()
    {
        m_fake = new FakeAccountService(this);
        // When this check fails, QTest skips the test function, so no test runs against a server
        // that is not listening.
        QVERIFY(m_fake->listen());
        m_client = std::make_unique<CalendarIdentityClient>(m_fake->service());
    }

    void cleanup()
    {
        // The client goes first, while its server still exists. Deleting the fake also takes it
        // off this object's list of children, so it is not deleted a second time at the end.
        m_client.reset();
        delete m_fake;
        m_fake = nullptr;
    }

    void signInExchangesTheCodeAndChecksTheAccount()
    {
        // The exact moment of the token request is unknown, so the expiry is bracketed: at least
        // 3600 seconds after this time and at most 3600 seconds after the time read once sign-in
        // is over.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const auto session = signIn();
        QCOMPARE(outcome(session), QStringLiteral("ok"));
        QCOMPARE(session->user.sub, m_fake->account().sub);
        QCOMPARE(session->user.email, m_fake->account().email);
        QVERIFY(m_fake->accessTokenLive(session->accessToken));
        QVERIFY(m_fake->refreshTokenLive(session->refreshToken));
        QVERIFY(session->expiresAt >= before.addSecs(3600));
        QVERIFY(session->expiresAt <= QDateTime::currentDateTimeUtc().addSecs(3600));

        const auto token = m_fake->requestsTo(FakeAccountService::kTokenPath);
        QCOMPARE(token.size(), 1);
        QCOMPARE(token.first().headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QStringList names = namesOf(token.first().body);
        names.sort();
        // The lists must match exactly, so the test also fails if the client starts to send a
        // further field, such as a client secret.
        QCOMPARE(names, (QStringList{"client_id", "code", "code_verifier", "grant_type", "redirect_uri"}));
        QCOMPARE(FakeAccountService::formField(token.first().body, "redirect_uri"),
                 QStringLiteral("org.brisvane.calendar.macos:/oauth/callback"));
        const auto info = m_fake->requestsTo(FakeAccountService::kUserInfoPath);
        QCOMPARE(info.size(), 1);
        QVERIFY(info.first().headers.value("authorization") == "Bearer " + session->accessToken.toUtf8());
        QVERIFY(!info.first().headers.contains("content-type"));
    }

    void codeGrantIsBoundToTheAttempt()
    {
        // The service takes a code once, and only with the verifier of its challenge.
        auto attempt = CalendarOIDC::Request::make();
        QVERIFY(attempt.ok());
        const auto endpoints = runTask(m_client->discovery());
        const auto page = attempt->authorize(endpoints->authorization_endpoint, false, m_fake->service());
        const QString code = *attempt->code(m_fake->authorize(*page), m_fake->service());
        CalendarOIDC::Request other = *attempt;
        // The copy keeps all else from the attempt and swaps the verifier, so the 400 that follows
        // comes from the verifier alone.
        other.verifier = CalendarOIDC::Request::make()->verifier;
        QCOMPARE(outcome(runTask(m_client->exchange(code, other))), text(CalendarIdentityError::httpStatus(400)));
        // A new code is fetched so that the success below does not depend on whether the refused
        // exchange used up the first one.
        const QString second = *attempt->code(m_fake->authorize(*page), m_fake->service());
        QCOMPARE(outcome(runTask(m_client->exchange(second, *attempt))), QStringLiteral("ok"));
        // The same code and verifier worked a line earlier; the second use is what the service
        // refuses.
        QCOMPARE(outcome(runTask(m_client->exchange(second, *attempt))), text(CalendarIdentityError::httpStatus(400)));
    }

    void discoveryIsFetchedOnceItSucceeds()
    {
        // The script holds a single answer, so the first request gets 503 and later ones get the
        // normal document.
        m_fake->script(FakeAccountService::kDiscoveryPath, {FakeAccountService::status(503)});
        QCOMPARE(outcome(runTask(m_client->discovery())), text(CalendarIdentityError::httpStatus(503)));
        QVERIFY(!m_client->configuration());
        QCOMPARE(outcome(runTask(m_client->discovery())), QStringLiteral("ok"));
        QCOMPARE(outcome(runTask(m_client->discovery())), QStringLiteral("ok"));
        // Three calls made two requests: the 503 and the first success. The failure was not kept,
        // while the good document was, and it served the third call.
        QCOMPARE(m_fake->requestsTo(FakeAccountService::kDiscoveryPath).size(), 2);
        QCOMPARE(m_client->configuration()->token_endpoint, m_fake->service().at(FakeAccountService::kTokenPath));
    }

    void discoveryRefusals_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("expected");
        const QString identity = text(CalendarIdentityError::identity);
        QTest::newRow("issuer with a trailing slash")
            << Edit([](QJsonObject &d) { d["issuer"] = d["issuer"].toString() + "/"; }) << identity;
        // Both names usually lead to the same machine, yet the endpoint is refused because its
        // host is written differently from the service's.
        QTest::newRow("token endpoint on another host") << Edit([](QJsonObject &d) {
            d["token_endpoint"] = d["token_endpoint"].toString().replace("127.0.0.1", "localhost");
        }) << identity;
        QTest::newRow("revocation endpoint on another scheme") << Edit([](QJsonObject &d) {
            d["revocation_endpoint"] = d["revocation_endpoint"].toString().replace("http:", "https:");
        }) << identity;
        QTest::newRow("user info endpoint with a user")
            << Edit([](QJsonObject &d) { d["userinfo_endpoint"] = d["userinfo_endpoint"].toString().replace("//", "//eve@"); })
            << identity;
        // An absent endpoint fails while the document is being decoded, before its addresses can
        // be compared, hence the different outcome.
        QTest::newRow("endpoint missing") << Edit([](QJsonObject &d) { d.remove("userinfo_endpoint"); })
                                          << QStringLiteral("decoding");
    }

    void discoveryRefusals()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, expected);
        m_fake->setDiscoveryEdit(edit);
        QCOMPARE(outcome(runTask(m_client->discovery())), expected);
        QVERIFY(!m_client->configuration());
        // A refused document is not kept either, so asking again sends a second request and ends
        // in the same refusal.
        QCOMPARE(outcome(runTask(m_client->discovery())), expected);
        QCOMPARE(m_fake->requestsTo(FakeAccountService::kDiscoveryPath).size(), 2);
    }

    void answerMapping_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<Response>("answer");
        QTest::addColumn<QString>("expected");
        const QByteArray discovery = FakeAccountService::kDiscoveryPath;
        const QByteArray token = FakeAccountService::kTokenPath;
        const QByteArray info = FakeAccountService::kUserInfoPath;
        // The redirect points at an address that would answer well, had it been followed.
        QTest::newRow("discovery redirect") << discovery << FakeAccountService::redirect(discovery)
                                            << text(CalendarIdentityError::httpStatus(302));
        // A client that followed this one would be given the discovery document with status 200
        // and report something other than 302.
        QTest::newRow("token redirect") << token << FakeAccountService::redirect("/o/.well-known/openid-configuration")
                                        << text(CalendarIdentityError::httpStatus(302));
        QTest::newRow("permanent redirect") << info << FakeAccountService::redirect(info, 308)
                                            << text(CalendarIdentityError::httpStatus(308));
        QTest::newRow("token conflict") << token << FakeAccountService::status(409) << text(CalendarIdentityError::conflict);
        QTest::newRow("user info conflict") << info << FakeAccountService::status(409) << text(CalendarIdentityError::conflict);
        // The outcome carries the status and not the error name from the body.
        QTest::newRow("token refused") << token << FakeAccountService::status(400, R"({"error":"invalid_grant"})")
                                       << text(CalendarIdentityError::httpStatus(400));
        QTest::newRow("user info unauthorised")
            << info << FakeAccountService::status(401) << text(CalendarIdentityError::httpStatus(401));
        // With no complete answer there is no status to report, so this counts as a transport
        // failure.
        QTest::newRow("connection closed mid-answer") << token << FakeAccountService::closed() << QStringLiteral("transport");
        QTest::newRow("tokens not JSON") << token << FakeAccountService::status(200, "<html>") << QStringLiteral("decoding");
    }

    void answerMapping()
    {
        QFETCH(QByteArray, path);
        QFETCH(Response, answer);
        QFETCH(QString, expected);
        m_fake->script(path, {answer});
        const CalendarOIDC::Session session = sessionAt(*m_fake);
        // A refresh on a new client asks discovery, token and user info in turn, so this one call
        // reaches whichever path the row has scripted.
        QCOMPARE(outcome(runTask(m_client->refresh(session))), expected);
        // Nothing was followed: each address was asked at most once.
        for (const QByteArray asked :
             {FakeAccountService::kDiscoveryPath, FakeAccountService::kTokenPath, FakeAccountService::kUserInfoPath})
            QVERIFY(m_fake->requestsTo(asked).size() <= 1);
    }

    void formEncoding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("encoded");
        // A bare plus in a form body is read back as a blank, so it has to be escaped. Blanks
        // themselves are sent as %20 and not as a plus.
        QTest::newRow("plus") << QStringLiteral("a+b") << QByteArray("v=a%2Bb");
        QTest::newRow("ampersand and equals") << QStringLiteral("a&b=c") << QByteArray("v=a%26b%3Dc");
        QTest::newRow("blank") << QStringLiteral("a b") << QByteArray("v=a%20b");
        QTest::newRow("unreserved") << QStringLiteral("Az09-._~") << QByteArray("v=Az09-._~");
        QTest::newRow("reserved") << QStringLiteral("org.x:/cb?q#f") << QByteArray("v=org.x%3A%2Fcb%3Fq%23f");
        // Each byte of the UTF-8 text is escaped by itself: é is C3 A9 and the snowman is E2 98
        // 83, which makes five escapes for two characters.
        QTest::newRow("multi-byte") << QStringLiteral("é☃") << QByteArray("v=%C3%A9%E2%98%83");
        // An empty value still sends its name and the equals sign, so the field is not dropped.
        QTest::newRow("empty") << QString() << QByteArray("v=");
    }

    void formEncoding()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, encoded);
        const QByteArray body = CalendarIdentityClient::form({{QStringLiteral("v"), value}});
        QCOMPARE(body, encoded);
        // The second field tests the separator. With the value a&b=c, an unescaped ampersand would
        // make the reader find three fields instead of two.
        const QByteArray two = CalendarIdentityClient::form({{QStringLiteral("v"), value}, {QStringLiteral("w"), "x"}});
        const auto read = FakeAccountService::formFields(two);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.first().second, value);
        QCOMPARE(CalendarIdentityClient::form({}), QByteArray());
    }

    void idTokenChecks_data()
    {
        QTest::addColumn<ClaimsEdit>("edit");
        QTest::addColumn<QString>("expected");
        const QString ok = QStringLiteral("ok");
        const QString identity = text(CalendarIdentityError::identity);
        // The returned edits hold the bare `name` pointer and run later, in the test function.
        // Pass string literals, which last as long as the program; a temporary buffer would be
        // gone by then.
        const auto claim = [](const char *name, QJsonValue value) {
            return ClaimsEdit([name, value](QJsonObject &, QJsonObject &c) { c[QLatin1String(name)] = value; });
        };
        const auto without = [](const char *name) {
            return ClaimsEdit([name](QJsonObject &, QJsonObject &c) { c.remove(QLatin1String(name)); });
        };
        QTest::newRow("good") << ClaimsEdit([](QJsonObject &, QJsonObject &) {}) << ok;
        QTest::newRow("alg in lower case") << ClaimsEdit([](QJsonObject &h, QJsonObject &) { h["alg"] = "rs256"; }) << identity;
        QTest::newRow("alg none") << ClaimsEdit([](QJsonObject &h, QJsonObject &) { h["alg"] = "none"; }) << identity;
        QTest::newRow("issuer with a trailing slash") << claim("iss", "https://accounts.quorlen.com/o/") << identity;
        QTest::newRow("aud as a list of the client") << claim("aud", QJsonArray{kClientID}) << ok;
        // A list is accepted when the client is its sole entry. One more audience is refused even
        // though the client is still among them.
        QTest::newRow("aud with another value") << claim("aud", QJsonArray{kClientID, "other"}) << identity;
        QTest::newRow("aud missing") << without("aud") << identity;
        QTest::newRow("aud a number") << claim("aud", 5) << identity;
        QTest::newRow("azp the client") << claim("azp", kClientID) << ok;
        QTest::newRow("azp another") << claim("azp", "other") << identity;
        // Null is not treated as absent: the good row has no azp and passes, while a null azp is
        // refused.
        QTest::newRow("azp null") << claim("azp", QJsonValue::Null) << identity;
        QTest::newRow("nonce differs") << claim("nonce", "n-other") << identity;
        QTest::newRow("nonce missing") << without("nonce") << identity;
        // The token must expire strictly after the given time. With kNow at 1797480000, an exp of
        // 1797480000 is refused and 1797480001 passes.
        QTest::newRow("exp now") << claim("exp", kNow) << identity;
        QTest::newRow("exp a second ahead") << claim("exp", kNow + 1) << ok;
        QTest::newRow("exp as text") << claim("exp", QString::number(kNow + 600)) << identity;
        // The issue time may lie up to 60 seconds ahead, the limit included, which allows for
        // clocks that differ a little. There is no limit on age: an iat of 0 passes as long as exp
        // is still ahead.
        QTest::newRow("iat a minute ahead") << claim("iat", kNow + 60) << ok;
        QTest::newRow("iat 61 seconds ahead") << claim("iat", kNow + 61) << identity;
        QTest::newRow("iat long ago") << claim("iat", 0) << ok;
        QTest::newRow("iat missing") << without("iat") << identity;
        QTest::newRow("sub empty") << claim("sub", "") << identity;
        QTest::newRow("sub a number") << claim("sub", 7) << identity;
    }

    void idTokenChecks()
    {
        QFETCH(ClaimsEdit, edit);
        QFETCH(QString, expected);
        QJsonObject header{{QStringLiteral("alg"), QStringLiteral("RS256")}};
        QJsonObject body = claims(kNow);
        // The edit has to run before the token is built, since idToken() encodes the header and
        // claims as they are at that point.
        edit(header, body);
        const QString token = FakeAccountService::idToken(header, body);
        // The time is passed in, so the rows at the edge of exp and iat give the same result
        // whenever the tests run.
        const auto subject = CalendarIdentityClient::validateIdentity(token, kNonce, CalendarAccountService::builtIn(),
                                                                      instantFromUnixSeconds(kNow));
        QCOMPARE(outcome(subject), expected);
        if (subject)
            QCOMPARE(*subject, QStringLiteral("account-7f3a"));
    }

    void idTokenShape_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("expected");
        const QString good = FakeAccountService::idToken({{"alg", "RS256"}}, claims(kNow));
        const QStringList parts = good.split('.');
        const QString identity = text(CalendarIdentityError::identity);
        // Encodes as a token piece is written, in the URL alphabet and without padding, so that a
        // row's altered content does not also bring in a wrong encoding.
        const auto piece = [](const QByteArray &bytes) {
            return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        };
        QTest::newRow("good") << good << QStringLiteral("ok");
        // The token still splits into three pieces, but the last one is empty.
        QTest::newRow("empty signature") << parts[0] + '.' + parts[1] + '.' << identity;
        QTest::newRow("four pieces") << good + ".c2ln" << identity;
        QTest::newRow("two pieces") << parts[0] + '.' + parts[1] << identity;
        QTest::newRow("not base64") << parts[0] + ".e30*." + parts[2] << identity;
        QTest::newRow("padded piece") << parts[0] + '.' + piece("{\"a\":1}") + "=." + parts[2] << identity;
        // Text that does not parse as JSON is a decoding failure. JSON of the wrong kind, such as
        // the list in the next row, parses and is then refused as an identity failure.
        QTest::newRow("claims not JSON") << parts[0] + '.' + piece("claims") + '.' + parts[2] << QStringLiteral("decoding");
        QTest::newRow("claims a list") << parts[0] + '.' + piece("[1]") + '.' + parts[2] << identity;
        QTest::newRow("header not JSON") << piece("{") + '.' + parts[1] + '.' + parts[2] << QStringLiteral("decoding");
    }

    void idTokenShape()
    {
        QFETCH(QString, token);
        QFETCH(QString, expected);
        QCOMPARE(outcome(CalendarIdentityClient::validateIdentity(token, kNonce, CalendarAccountService::builtIn(),
                                                                  instantFromUnixSeconds(kNow))),
                 expected);
    }

    void idTokenFromTheService_data()
    {
        QTest::addColumn<ClaimsEdit>("edit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as issued") << ClaimsEdit([](QJsonObject &, QJsonObject &) {}) << QStringLiteral("ok");
        QTest::newRow("another nonce") << ClaimsEdit([](QJsonObject &, QJsonObject &c) { c["nonce"] = "replayed"; })
                                       << text(CalendarIdentityError::identity);
        // The expiry is set from the token's own issue time, one second before it, because these
        // tokens are checked against the real clock and not kNow.
        QTest::newRow("expired") << ClaimsEdit([](QJsonObject &, QJsonObject &c) { c["exp"] = c["iat"].toDouble() - 1; })
                                 << text(CalendarIdentityError::identity);
        // Nothing is wrong with this token taken alone. The refusal comes from comparing its
        // subject with the one user info returns.
        QTest::newRow("another subject than user info")
            << ClaimsEdit([](QJsonObject &, QJsonObject &c) { c["sub"] = "account-other"; })
            << text(CalendarIdentityError::identity);
    }

    void idTokenFromTheService()
    {
        QFETCH(ClaimsEdit, edit);
        QFETCH(QString, expected);
        m_fake->setIdTokenEdit(edit);
        QCOMPARE(outcome(signIn()), expected);
    }

    void tokenAnswers_data()
    {
        // One edit is tried on both grants, and each has its own expected outcome because a
        // refresh may leave out fields that a code exchange must have.
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("exchange");
        QTest::addColumn<QString>("refresh");
        const QString ok = QStringLiteral("ok");
        const QString identity = text(CalendarIdentityError::identity);
        const auto set = [](const char *key, QJsonValue value) {
            return Edit([key, value](QJsonObject &t) { t[QLatin1String(key)] = value; });
        };
        const auto without = [](const char *key) { return Edit([key](QJsonObject &t) { t.remove(QLatin1String(key)); }); };
        // The token type is compared without regard to case, unlike the alg header of the ID
        // token, where lower case is refused.
        QTest::newRow("bearer in lower case") << set("token_type", "bearer") << ok << ok;
        QTest::newRow("bearer in capitals") << set("token_type", "BEARER") << ok << ok;
        QTest::newRow("another token type") << set("token_type", "DPoP") << identity << identity;
        // The lifetime must be above zero, as a token that has already run out is of no use. A
        // number sent as text is not converted and fails in decoding.
        QTest::newRow("lifetime zero") << set("expires_in", 0) << identity << identity;
        QTest::newRow("lifetime negative") << set("expires_in", -30) << identity << identity;
        QTest::newRow("lifetime as text") << set("expires_in", "3600") << QStringLiteral("decoding")
                                          << QStringLiteral("decoding");
        QTest::newRow("access token empty") << set("access_token", "") << identity << identity;
        QTest::newRow("access token missing")
            << without("access_token") << QStringLiteral("decoding") << QStringLiteral("decoding");
        // The code grant has no earlier refresh token to keep; a refresh keeps the old one.
        QTest::newRow("no refresh token") << without("refresh_token") << identity << ok;
        // Absent and empty differ on a refresh: an absent token means the old one is kept, while
        // an empty one is refused and not treated as absent.
        QTest::newRow("empty refresh token") << set("refresh_token", "") << identity << identity;
        QTest::newRow("no ID token") << without("id_token") << identity << ok;
    }

    void tokenAnswers()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, exchange);
        QFETCH(QString, refresh);
        m_fake->setTokenEdit(edit);
        QCOMPARE(outcome(signIn()), exchange);
        // This session comes from the fixture and not from signIn(), so the refresh can be tested
        // in rows where the sign-in was refused.
        const CalendarOIDC::Session session = sessionAt(*m_fake);
        QCOMPARE(outcome(runTask(m_client->refresh(session))), refresh);
    }

    void refreshRotatesOrKeepsTheRefreshToken()
    {
        const CalendarOIDC::Session first = sessionAt(*m_fake);
        const auto rotated = runTask(m_client->refresh(first));
        QCOMPARE(outcome(rotated), QStringLiteral("ok"));
        QVERIFY(rotated->refreshToken != first.refreshToken);
        QVERIFY(!m_fake->refreshTokenLive(first.refreshToken));
        QCOMPARE(rotated->user.sub, first.user.sub);
        QStringList names = namesOf(m_fake->requestsTo(FakeAccountService::kTokenPath).last().body);
        names.sort();
        // The refresh sends these three fields and nothing left over from the code grant, such as
        // a verifier or a redirect address.
        QCOMPARE(names, (QStringList{"client_id", "grant_type", "refresh_token"}));

        m_fake->setRotation(false);
        const auto kept = runTask(m_client->refresh(*rotated));
        QCOMPARE(outcome(kept), QStringLiteral("ok"));
        // With rotation off the session goes on with the refresh token it had, while the access
        // token is still replaced.
        QCOMPARE(kept->refreshToken, rotated->refreshToken);
        QVERIFY(kept->accessToken != rotated->accessToken);

        // A retired refresh token is refused by the service.
        QCOMPARE(outcome(runTask(m_client->refresh(first))), text(CalendarIdentityError::httpStatus(400)));
    }

    void refreshForAnotherAccountIsRefused()
    {
        CalendarOIDC::Session session = sessionAt(*m_fake);
        m_fake->setUserInfoEdit([](QJsonObject &user) { user["sub"] = "account-other"; });
        QCOMPARE(outcome(runTask(m_client->refresh(session))), text(CalendarIdentityError::identity));
        m_fake->setUserInfoEdit({});
        // The refused refresh had already been to the token endpoint, which retired the old
        // refresh token, so the next check needs a new session.
        session = sessionAt(*m_fake);
        // An empty stored subject is refused as well; it does not mean that any account will do.
        session.user.sub.clear();
        QCOMPARE(outcome(runTask(m_client->refresh(session))), text(CalendarIdentityError::identity));
    }

    void expiryCountsFromTheTokenRequest()
    {
        // User info answers late; the token's lifetime began when it was asked for.
        m_fake->setLifetime(600);
        m_fake->delay(FakeAccountService::kUserInfoPath, 1500);
        // Discovery is done beforehand so that its request does not fall between `asked` and the
        // token request.
        QCOMPARE(outcome(runTask(m_client->discovery())), QStringLiteral("ok"));
        const QDateTime asked = QDateTime::currentDateTimeUtc();
        const auto renewed = runTask(m_client->refresh(sessionAt(*m_fake)));
        const QDateTime answered = QDateTime::currentDateTimeUtc();
        QCOMPARE(outcome(renewed), QStringLiteral("ok"));
        QVERIFY(renewed->expiresAt >= asked.addSecs(600));
        // The token request goes out close to `asked`, so the expiry is near asked + 600 s. The
        // answer arrives at least 1.5 s later, which puts this limit near asked + 600.5 s. An
        // expiry counted from the end would be about answered + 600 s and miss it by a second.
        QVERIFY(renewed->expiresAt < answered.addSecs(600).addMSecs(-1000));
    }

    void revokeEndsBothTokensInOrder()
    {
        const CalendarOIDC::Session session = sessionAt(*m_fake);
        QCOMPARE(outcome(runTask(m_client->revoke(session))), QStringLiteral("ok"));
        const auto posts = m_fake->requestsTo(FakeAccountService::kRevokePath);
        QCOMPARE(posts.size(), 2);
        // The refresh token goes first because it could still be used to get new access tokens
        // after the access token was revoked.
        QCOMPARE(FakeAccountService::formField(posts[0].body, "token_type_hint"), QStringLiteral("refresh_token"));
        QCOMPARE(FakeAccountService::formField(posts[1].body, "token_type_hint"), QStringLiteral("access_token"));
        QCOMPARE(FakeAccountService::formField(posts[1].body, "client_id"), kClientID);
        QVERIFY(!m_fake->refreshTokenLive(session.refreshToken));
        QVERIFY(!m_fake->accessTokenLive(session.accessToken));
    }

    void revokeStopsAtTheFirstFailure()
    {
        const CalendarOIDC::Session session = sessionAt(*m_fake);
        m_fake->script(FakeAccountService::kRevokePath, {FakeAccountService::status(503)});
        QCOMPARE(outcome(runTask(m_client->revoke(session))), text(CalendarIdentityError::httpStatus(503)));
        QCOMPARE(m_fake->requestsTo(FakeAccountService::kRevokePath).size(), 1);
        // The failed first post was for the refresh token, so the access token was never sent and
        // is still live.
        QVERIFY(m_fake->accessTokenLive(session.accessToken));
    }

    void cookiesAreNeitherKeptNorSent()
    {
        // The cookie comes with a refusal, which leaves the refresh token unused, so the same
        // session can be refreshed again and that second round would show a kept cookie.
        Response answer = FakeAccountService::status(400);
        answer.headers.append(std::pair<QByteArray, QByteArray>("Set-Cookie", "sid=abc; Path=/"));
        m_fake->script(FakeAccountService::kTokenPath, {answer});
        const CalendarOIDC::Session session = sessionAt(*m_fake);
        QCOMPARE(outcome(runTask(m_client->refresh(session))), text(CalendarIdentityError::httpStatus(400)));
        QCOMPARE(outcome(runTask(m_client->refresh(session))), QStringLiteral("ok"));
        for (const auto &request : m_fake->requests())
            QVERIFY(!request.headers.contains("cookie"));
    }

    void stoppingEndsAWaitingRequest()
    {
        // With discovery out of the way, the refresh is waiting on the hanging token answer when
        // the stop arrives after 50 ms.
        QCOMPARE(outcome(runTask(m_client->discovery())), QStringLiteral("ok"));
        m_fake->script(FakeAccountService::kTokenPath, {Response::hanging()});
        std::stop_source stop;
        QTimer::singleShot(50, [&stop] { stop.request_stop(); });
        QCOMPARE(outcome(runTask(m_client->refresh(sessionAt(*m_fake), stop.get_token()))), QStringLiteral("cancelled"));
        // A stop asked for before the start sends nothing.
        m_fake->clearRequests();
        // The stop source stays in its stopped state, so this token is already stopped when the
        // call begins.
        QCOMPARE(outcome(runTask(m_client->refresh(sessionAt(*m_fake), stop.get_token()))), QStringLiteral("cancelled"));
        QVERIFY(m_fake->requests().isEmpty());
    }

    void aTrickleEndsAtTheDeadline_data() { addAskedPaths(); }

    void aTrickleEndsAtTheDeadline()
    {
        QFETCH(QByteArray, path);
        // Each byte comes well inside the transfer timeout, so only the deadline ends it.
        m_fake->shape(path, [](Response &answer) {
            // One byte every 20 ms comes to about 15 bytes within the 300 ms deadline, far too few
            // to finish an answer.
            answer.chunkSize = 1;
            answer.chunkIntervalMs = 20;
        });
        m_client->setDeadline(std::chrono::milliseconds(300));
        const std::optional<CalendarAccountFailure> failure = askFor(path);
        QVERIFY(failure);
        QCOMPARE(*failure, CalendarAccountFailure::transportFailure(QStringLiteral("The request timed out.")));
        QCOMPARE(CalendarIdentityStore::safe(*failure), kConnectionText);
        // The server learns of the closed connection a little later, through the event loop, so
        // the count is polled and not read once.
        QTRY_COMPARE(m_fake->answersCutShort(), 1);
        // A request that timed out is not tried again.
        QCOMPARE(m_fake->requestsTo(path).size(), 1);
    }

    void anAnswerPastItsCapIsCutOff_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<qint64>("size");
        // Without a declared length the client cannot refuse from the header and has to count the
        // bytes as they come in, so both ways are covered.
        QTest::addColumn<bool>("withLength");
        QTest::addColumn<bool>("accepted");
        const QByteArray discovery = FakeAccountService::kDiscoveryPath;
        const QByteArray token = FakeAccountService::kTokenPath;
        const QByteArray info = FakeAccountService::kUserInfoPath;
        const qint64 provider = CalendarIdentityClient::kProviderAnswerCap;
        const qint64 document = CalendarIdentityClient::kDocumentAnswerCap;
        // The cap itself is still allowed, and one byte more is refused.
        QTest::newRow("discovery at the cap") << discovery << provider << true << true;
        QTest::newRow("discovery a byte over") << discovery << provider + 1 << true << false;
        QTest::newRow("discovery far over") << discovery << kFarOver << true << false;
        QTest::newRow("discovery far over, no length") << discovery << kFarOver << false << false;
        QTest::newRow("token far over") << token << kFarOver << true << false;
        QTest::newRow("user info far over, no length") << info << kFarOver << false << false;
        // Settings have a larger cap of their own: twice the provider's cap is accepted here,
        // though it would be refused for discovery.
        QTest::newRow("settings past the provider's cap") << kSettingsDocumentPath << 2 * provider << true << true;
        QTest::newRow("settings at its cap, no length") << kSettingsDocumentPath << document << false << true;
        QTest::newRow("settings a byte over, no length") << kSettingsDocumentPath << document + 1 << false << false;
        QTest::newRow("settings far over") << kSettingsDocumentPath << kFarOver << true << false;
    }

    void anAnswerPastItsCapIsCutOff()
    {
        QFETCH(QByteArray, path);
        QFETCH(qint64, size);
        QFETCH(bool, withLength);
        QFETCH(bool, accepted);
        // Trailing blanks keep the answer sound JSON: only its size is wrong.
        m_fake->shape(path, [size, withLength](Response &answer) {
            // Pads the body to exactly `size` bytes: an answer of 500 bytes gets size - 500
            // blanks. The size must therefore be larger than the normal answer.
            answer.body.append(QByteArray(size - answer.body.size(), ' '));
            answer.omitLength = !withLength;
            answer.chunkSize = 64 * 1024;
            answer.chunkIntervalMs = 1;
        });
        const std::optional<CalendarAccountFailure> failure = askFor(path);
        if (accepted) {
            QVERIFY(!failure);
            // An accepted answer has to be read to its end, so the server must not have seen the
            // client hang up.
            QCOMPARE(m_fake->answersCutShort(), 0);
            return;
        }
        QVERIFY(failure);
        QCOMPARE(*failure,
                 CalendarAccountFailure::transportFailure(QStringLiteral("The account service's answer was too large.")));
        QCOMPARE(CalendarIdentityStore::safe(*failure), kConnectionText);
        // The client stopped reading: the server never got to send the rest.
        if (size == kFarOver)
            QTRY_COMPARE(m_fake->answersCutShort(), 1);
    }

    void answerCheck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("200") << 200 << QStringLiteral("ok");
        QTest::newRow("204") << 204 << QStringLiteral("ok");
        // The accepted range is 200 to 299, and the rows at 199 and 300 mark its two edges.
        QTest::newRow("299") << 299 << QStringLiteral("ok");
        QTest::newRow("300") << 300 << text(CalendarIdentityError::httpStatus(300));
        QTest::newRow("409") << 409 << text(CalendarIdentityError::conflict);
        QTest::newRow("199") << 199 << text(CalendarIdentityError::httpStatus(199));
        // A table column of int cannot hold an empty optional, so -1 stands for an answer without
        // an HTTP status and is turned into one before the check.
        QTest::newRow("not HTTP") << -1 << text(CalendarIdentityError::identity);
    }

    void answerCheck()
    {
        QFETCH(int, status);
        QFETCH(QString, expected);
        const auto refusal = CalendarIdentityClient::check(status < 0 ? std::nullopt : std::optional(status));
        // check() returns an empty optional when the status is accepted, so "ok" is filled in here
        // to let one text column cover both cases.
        QCOMPARE(refusal ? refusal->message() : QStringLiteral("ok"), expected);
    }
};

// No window is needed, but the network requests and timers do need the event loop of the core
// application that this macro sets up.
QTEST_GUILESS_MAIN(IdentityClientTest)
#include "tst_identity_client.moc"
