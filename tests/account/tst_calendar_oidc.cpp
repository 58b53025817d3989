/*
 * Checks the sign-in code in CalendarOIDC: how the authorize address is built, how the callback's
 * code is taken out, and how the discovery, user and session JSON is read. Qt Test runs each slot,
 * and where a slot has a twin ending in _data it runs once per row of the twin's table, fetching
 * the columns by name. The helpers at the top supply one fixed request, two services and JSON with
 * a few variable parts, so that a row changes only what it is about. Refusals are compared with
 * CalendarIdentityError values where the result carries one: storage when random bytes can't be
 * drawn, identity when an address or callback is not accepted.
 */
#include "account/CalendarOIDC.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

using namespace brisvane;

namespace {

const CalendarAccountService &service() { return CalendarAccountService::builtIn(); }

// A service on plain http with an explicit port. The trusted() rows use it to show that scheme and
// port are compared with the service's own address rather than with fixed values.
CalendarAccountService localService() { return CalendarAccountService::local(QUrl(QStringLiteral("http://127.0.0.1:8123"))); }

// The values are fixed because other tables spell them out again: the callback rows of code_data()
// repeat the state, and authorize() expects this nonce and the challenge derived from this
// verifier. Changing one here means changing those too.
CalendarOIDC::Request request()
{
    return CalendarOIDC::Request{.state = QStringLiteral("st-ate_1"),
                                 .nonce = QStringLiteral("n0nce"),
                                 .verifier = QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")};
}

// The query items of an address in the order written, names and values decoded.
QList<QPair<QString, QString>> items(const QUrl &url)
{
    // The query is taken still encoded so that an escaped & or = inside a value can't split it
    // into extra items; decoding happens only after the split. Returning a list rather than a map
    // also keeps the order and any repeated names, which authorize() compares.
    return QUrlQuery(url.query(QUrl::FullyEncoded)).queryItems(QUrl::FullyDecoded);
}

// Builds a complete discovery document in which only the issuer and the authorization endpoint
// vary. The other addresses stay on the built-in service's host, so a refusal in
// discoveryValidate() can only come from the two arguments.
QByteArray discoveryJson(const QString &issuer, const QString &authorization)
{
    const QString base = QStringLiteral("https://accounts.quorlen.com/o/");
    return QJsonDocument(QJsonObject{{QStringLiteral("issuer"), issuer},
                                     {QStringLiteral("authorization_endpoint"), authorization},
                                     {QStringLiteral("token_endpoint"), base + QStringLiteral("token/")},
                                     {QStringLiteral("userinfo_endpoint"), base + QStringLiteral("userinfo/")},
                                     {QStringLiteral("revocation_endpoint"), base + QStringLiteral("revoke_token/")},
                                     {QStringLiteral("jwks_uri"), base + QStringLiteral("jwks/")}})
        .toJson();
}

// The expiry is one minute and half a second after the start of 2001 in UTC, which sessionCoding()
// expects to be written as 60.5. The half second shows that fractions survive the coding.
CalendarOIDC::Session session(std::optional<QString> email, std::optional<QString> name)
{
    return CalendarOIDC::Session{
        .accessToken = QStringLiteral("access"),
        .refreshToken = QStringLiteral("refresh"),
        .expiresAt = QDateTime(QDate(2001, 1, 1), QTime(0, 1, 0, 500), Qt::UTC),
        .user = CalendarOIDC::User{.sub = QStringLiteral("subject-1"), .email = std::move(email), .name = std::move(name)},
    };
}

} // namespace

// The class has no fields, and every slot builds its own values, so tests can be run singly or in
// another order. The types given to addColumn must match those in QFETCH exactly, or the fetch
// fails when the test runs.
class CalendarOIDCTest : public QObject
{
    Q_OBJECT

private slots:
    void base64URL_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        // The bits 11111011 11111111 split into 62, 63 and 60 (the last padded with two zero
        // bits). The standard alphabet writes that as +/8=, so this row covers both replaced
        // characters and the dropped pad at once.
        QTest::newRow("plus and slash") << QByteArray::fromHex("fbff") << QStringLiteral("-_8");
        QTest::newRow("one byte, two pads dropped") << QByteArray("f") << QStringLiteral("Zg");
        QTest::newRow("two bytes, one pad dropped") << QByteArray("fo") << QStringLiteral("Zm8");
        QTest::newRow("no padding") << QByteArray("foo") << QStringLiteral("Zm9v");
        QTest::newRow("high bytes") << QByteArray::fromHex("fffefd") << QStringLiteral("__79");
    }

    void base64URL()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(CalendarOIDC::base64URL(bytes), text);
    }

    void randomIsFreshBase64URL()
    {
        // 43 characters is what 32 bytes come to without padding: 256 bits fill 42 characters of
        // six bits, and the remaining four bits need one more.
        static const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
        // A set drops duplicates, so its size reaches 20 only if no two draws were equal.
        QSet<QString> seen;
        for (int i = 0; i < 20; ++i) {
            const auto value = CalendarOIDC::random();
            QVERIFY(value.ok());
            QVERIFY(alphabet.match(*value).hasMatch());
            seen.insert(*value);
        }
        QCOMPARE(seen.size(), 20);

        // Called without a source, make() uses its default one. The three values must come from
        // separate draws, since one draw reused for two of them would still match the alphabet.
        const auto made = CalendarOIDC::Request::make();
        QVERIFY(made.ok());
        QVERIFY(alphabet.match(made->state).hasMatch());
        QVERIFY(made->state != made->nonce && made->nonce != made->verifier);
    }

    void randomSourceFailureIsStorage()
    {
        // Reports failure without writing to the buffer. The result must be an error and not text
        // made from whatever the buffer held.
        const auto failing = [](char *, qsizetype) { return false; };
        const auto value = CalendarOIDC::random(failing);
        QVERIFY(!value.ok());
        QCOMPARE(value.error(), CalendarIdentityError::storage);

        // The third draw fails: no attempt is made.
        int calls = 0;
        const auto thirdFails = [&calls](char *out, qsizetype size) {
            std::fill(out, out + size, char(calls));
            // Counts first and compares after: the calls return true for 1 and 2 and false for 3.
            // The first two values are therefore drawn successfully, and make() must still give up
            // as a whole. The count of 3 checked below also shows that a failed draw isn't
            // repeated.
            return ++calls < 3;
        };
        const auto made = CalendarOIDC::Request::make(thirdFails);
        QVERIFY(!made.ok());
        QCOMPARE(made.error(), CalendarIdentityError::storage);
        QCOMPARE(calls, 3);
    }

    void requestDrawsStateNonceVerifierInOrder()
    {
        char next = 0;
        const auto counting = [&next](char *out, qsizetype size) {
            // Each call fills its whole buffer with the next number, so the byte found in a value
            // tells which draw it came from: 0 for state, 1 for nonce, 2 for verifier. Expecting
            // 32 of them also pins the size of each draw.
            std::fill(out, out + size, next++);
            return true;
        };
        const auto made = CalendarOIDC::Request::make(counting);
        QVERIFY(made.ok());
        QCOMPARE(made->state, CalendarOIDC::base64URL(QByteArray(32, char(0))));
        QCOMPARE(made->nonce, CalendarOIDC::base64URL(QByteArray(32, char(1))));
        QCOMPARE(made->verifier, CalendarOIDC::base64URL(QByteArray(32, char(2))));
    }

    void challengeIsS256OfTheVerifier()
    {
        // The example of RFC 7636, appendix B.
        QCOMPARE(request().challenge(), QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    }

    void trusted_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("builtIn");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("path and query") << QStringLiteral("https://accounts.quorlen.com/o/authorize/?a=1") << true << true;
        QTest::newRow("host only") << QStringLiteral("https://accounts.quorlen.com") << true << true;
        QTest::newRow("plain http") << QStringLiteral("http://accounts.quorlen.com/o/") << true << false;
        // The service's host is only the beginning of this one, so a prefix comparison would
        // accept it. The next row does the same for a comparison by suffix.
        QTest::newRow("other host") << QStringLiteral("https://accounts.quorlen.com.evil.example/o/") << true << false;
        QTest::newRow("sub-host") << QStringLiteral("https://x.accounts.quorlen.com/o/") << true << false;
        QTest::newRow("user") << QStringLiteral("https://me@accounts.quorlen.com/o/") << true << false;
        // The user name is empty here and only a password is present, so looking at the user name
        // alone would not be enough.
        QTest::newRow("password") << QStringLiteral("https://:pw@accounts.quorlen.com/o/") << true << false;
        // QUrl keeps a port that is written out, even when it is the scheme's default. This
        // address reaches the same place as one without a port but is still refused, and
        // authorize() and validate() have rows expecting the same.
        QTest::newRow("port 443 written out") << QStringLiteral("https://accounts.quorlen.com:443/o/") << true << false;
        QTest::newRow("other port") << QStringLiteral("https://accounts.quorlen.com:8443/o/") << true << false;
        QTest::newRow("fragment") << QStringLiteral("https://accounts.quorlen.com/o/#x") << true << false;
        // QUrl distinguishes an empty fragment from none at all. The test therefore has to be
        // whether a fragment is present, not whether its text is empty.
        QTest::newRow("empty fragment") << QStringLiteral("https://accounts.quorlen.com/o/#") << true << false;
        QTest::newRow("local, its port") << QStringLiteral("http://127.0.0.1:8123/o/token/") << false << true;
        // Without a port the address means http's default, not the service's 8123, so leaving it
        // out is a mismatch and not a wildcard.
        QTest::newRow("local, no port") << QStringLiteral("http://127.0.0.1/o/token/") << false << false;
        QTest::newRow("local, other port") << QStringLiteral("http://127.0.0.1:8124/o/token/") << false << false;
        QTest::newRow("local, https") << QStringLiteral("https://127.0.0.1:8123/o/token/") << false << false;
    }

    void trusted()
    {
        QFETCH(QString, url);
        QFETCH(bool, builtIn);
        QFETCH(bool, trusted);
        QCOMPARE(CalendarOIDC::trusted(QUrl(url), builtIn ? service() : localService()), trusted);
    }

    void percentEncoded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        // These are the characters that stay as they are; everything in the rows below must be
        // escaped, including characters that QUrl would leave alone in a query.
        QTest::newRow("unreserved stay") << QStringLiteral("azAZ09-._~") << QStringLiteral("azAZ09-._~");
        QTest::newRow("space") << QStringLiteral("a b") << QStringLiteral("a%20b");
        // A bare plus is read as a space by form decoders, so it has to be escaped to arrive as a
        // plus.
        QTest::newRow("plus") << QStringLiteral("a+b") << QStringLiteral("a%2Bb");
        QTest::newRow("delimiters") << QStringLiteral(":/?#[]@") << QStringLiteral("%3A%2F%3F%23%5B%5D%40");
        QTest::newRow("sub-delimiters") << QStringLiteral("!$&'()*,;=") << QStringLiteral("%21%24%26%27%28%29%2A%2C%3B%3D");
        QTest::newRow("percent") << QStringLiteral("100%") << QStringLiteral("100%25");
        // Escaping works on UTF-8 bytes, not on QString's UTF-16 units: é is one unit but two
        // bytes, and the moon is a surrogate pair, two units that become a single four-byte
        // sequence.
        QTest::newRow("utf-8 bytes") << QStringLiteral("é🌕") << QStringLiteral("%C3%A9%F0%9F%8C%95");
    }

    void percentEncoded()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(CalendarOIDC::percentEncoded(text), encoded);
    }

    void authorize_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("switchAccount");
        QTest::newRow("plain") << QStringLiteral("https://accounts.quorlen.com/o/authorize/") << false;
        QTest::newRow("switching") << QStringLiteral("https://accounts.quorlen.com/o/authorize/") << true;
        // The endpoint's own query names items that the request sets too. Keeping it would send
        // client_id twice and add a prompt nobody asked for, so the result must hold the request's
        // items alone.
        QTest::newRow("query dropped") << QStringLiteral("https://accounts.quorlen.com/o/authorize/?prompt=none&client_id=x")
                                       << false;
        QTest::newRow("query dropped, switching") << QStringLiteral("https://accounts.quorlen.com/o/authorize/?a=b") << true;
    }

    void authorize()
    {
        QFETCH(QString, endpoint);
        QFETCH(bool, switchAccount);
        const auto address = request().authorize(QUrl(endpoint), switchAccount, service());
        QVERIFY(address.ok());
        // With the query removed, the address must equal the bare endpoint. This holds for the
        // rows whose endpoint came with a query as well.
        QCOMPARE(address->adjusted(QUrl::RemoveQuery), QUrl(QStringLiteral("https://accounts.quorlen.com/o/authorize/")));

        // The comparison is of whole lists, so it fails on a missing, extra, repeated or reordered
        // item. The prompt is appended below because it comes last, and only when switching
        // accounts.
        QList<QPair<QString, QString>> expected{
            {QStringLiteral("client_id"), QStringLiteral("gvqqrfka-fermeniz-wmeya")},
            {QStringLiteral("redirect_uri"), QStringLiteral("org.brisvane.calendar.macos:/oauth/callback")},
            {QStringLiteral("response_type"), QStringLiteral("code")},
            {QStringLiteral("scope"), QStringLiteral("openid email profile offline_access settings:calendar")},
            {QStringLiteral("state"), QStringLiteral("st-ate_1")},
            {QStringLiteral("nonce"), QStringLiteral("n0nce")},
            {QStringLiteral("code_challenge"), QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM")},
            {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
        };
        if (switchAccount)
            expected.append({QStringLiteral("prompt"), QStringLiteral("login")});
        QCOMPARE(items(*address), expected);

        // Spaces as %20, the callback's reserved characters escaped, as sent on the wire.
        const QByteArray wire = address->toEncoded();
        QVERIFY(wire.contains("&scope=openid%20email%20profile%20offline_access%20settings%3Acalendar&"));
        QVERIFY(wire.contains("redirect_uri=org.brisvane.calendar.macos%3A%2Foauth%2Fcallback&"));
    }

    void authorizeRefusesUntrustedEndpoints_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("http") << QStringLiteral("http://accounts.quorlen.com/o/authorize/");
        QTest::newRow("other host") << QStringLiteral("https://evil.example/o/authorize/");
        QTest::newRow("fragment") << QStringLiteral("https://accounts.quorlen.com/o/authorize/#x");
        QTest::newRow("port") << QStringLiteral("https://accounts.quorlen.com:443/o/authorize/");
    }

    void authorizeRefusesUntrustedEndpoints()
    {
        QFETCH(QString, endpoint);
        // The endpoint is checked while the address is built, so a refused endpoint yields an
        // error and no address that could be opened by mistake.
        const auto address = request().authorize(QUrl(endpoint), false, service());
        QVERIFY(!address.ok());
        QCOMPARE(address.error(), CalendarIdentityError::identity);
    }

    void code_data()
    {
        QTest::addColumn<QString>("callback");
        QTest::addColumn<QString>("code"); // null: refused
        const QString base = QStringLiteral("org.brisvane.calendar.macos:/oauth/callback");
        const QString good = QStringLiteral("?state=st-ate_1&code=abc");
        QTest::newRow("good") << base + good << QStringLiteral("abc");
        QTest::newRow("items in any order, others ignored")
            << base + QStringLiteral("?iss=x&code=abc&state=st-ate_1") << QStringLiteral("abc");
        // Names are decoded before they are compared: %61 is a and %2D is a hyphen, which gives
        // state=st-ate_1. The code is decoded once, from a%2Fb%20c to "a/b c".
        QTest::newRow("escaped names and values")
            << base + QStringLiteral("?st%61te=st%2Date_1&code=a%2Fb%20c") << QStringLiteral("a/b c");
        QTest::newRow("fragment not examined") << base + good + QStringLiteral("#f") << QStringLiteral("abc");
        // After two slashes, oauth is parsed as the host and only /callback is left as the path,
        // so it no longer matches the redirect address.
        QTest::newRow("two slashes make a host")
            << QStringLiteral("org.brisvane.calendar.macos://oauth/callback") + good << QString();
        // The path is the same as in the good callback; the empty authority alone is enough for a
        // refusal.
        QTest::newRow("empty authority") << QStringLiteral("org.brisvane.calendar.macos:///oauth/callback") + good << QString();
        QTest::newRow("other scheme") << QStringLiteral("org.brisvane.calendar:/oauth/callback") + good << QString();
        QTest::newRow("https") << QStringLiteral("https://accounts.quorlen.com/oauth/callback") + good << QString();
        QTest::newRow("other path") << base + QStringLiteral("/") + good << QString();
        QTest::newRow("no query") << base << QString();
        QTest::newRow("empty query") << base + QStringLiteral("?") << QString();
        QTest::newRow("no state") << base + QStringLiteral("?code=abc") << QString();
        QTest::newRow("state without value") << base + QStringLiteral("?state&code=abc") << QString();
        QTest::newRow("other state") << base + QStringLiteral("?state=st-ate_2&code=abc") << QString();
        QTest::newRow("state in other case") << base + QStringLiteral("?State=st-ate_1&code=abc") << QString();
        // Both states are the right one, yet the callback is refused: an item that must occur once
        // may not be repeated, even with the same value. The row with two equal codes asks the
        // same of the code.
        QTest::newRow("two equal states") << base + QStringLiteral("?state=st-ate_1&state=st-ate_1&code=abc") << QString();
        QTest::newRow("error item") << base + good + QStringLiteral("&error=access_denied") << QString();
        // An error item counts by being present, whatever its value, and it outweighs a matching
        // state and a usable code in the same callback.
        QTest::newRow("error item without value") << base + good + QStringLiteral("&error") << QString();
        QTest::newRow("no code") << base + QStringLiteral("?state=st-ate_1") << QString();
        QTest::newRow("code without value") << base + QStringLiteral("?state=st-ate_1&code") << QString();
        QTest::newRow("empty code") << base + QStringLiteral("?state=st-ate_1&code=") << QString();
        QTest::newRow("two codes") << base + good + QStringLiteral("&code=abc") << QString();
        // The limit is inclusive: 4096 bytes pass, and the next row puts one more c in front to
        // make 4097.
        const QString longest(4096, QLatin1Char('c'));
        QTest::newRow("4096-byte code") << base + QStringLiteral("?state=st-ate_1&code=") + longest << longest;
        QTest::newRow("4097-byte code") << base + QStringLiteral("?state=st-ate_1&code=c") + longest << QString();
        // 2048 "é" are 4096 bytes; one more ASCII byte is too many though only 2049 characters.
        const QString wide(2048, QChar(0xe9));
        // The limit applies to the decoded code. Escaped, this one takes 12288 characters in the
        // address (2048 times the six of %C3%A9) but decodes to 4096 bytes and passes.
        QTest::newRow("4096 bytes of two-byte characters")
            << base + QStringLiteral("?state=st-ate_1&code=") + CalendarOIDC::percentEncoded(wide) << wide;
        QTest::newRow("4097 bytes in 2049 characters")
            << base + QStringLiteral("?state=st-ate_1&code=x") + CalendarOIDC::percentEncoded(wide) << QString();
    }

    void code()
    {
        QFETCH(QString, callback);
        QFETCH(QString, code);
        const auto got = request().code(QUrl(callback), service());
        // Null can stand for a refusal because no accepted code is empty; the row with an empty
        // code expects a refusal too.
        if (code.isNull()) {
            QVERIFY(!got.ok());
            QCOMPARE(got.error(), CalendarIdentityError::identity);
        } else {
            QVERIFY(got.ok());
            QVERIFY(*got == code);
        }
    }

    void discoveryValidate_data()
    {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("authorization");
        QTest::addColumn<bool>("valid");
        const QString issuer = QStringLiteral("https://accounts.quorlen.com/o");
        const QString authorization = QStringLiteral("https://accounts.quorlen.com/o/authorize/");
        QTest::newRow("good") << issuer << authorization << true;
        // The issuer must match character for character. A trailing slash is enough to fail,
        // although both spellings look like the same place.
        QTest::newRow("issuer with trailing slash") << issuer + QLatin1Char('/') << authorization << false;
        QTest::newRow("issuer on http") << QStringLiteral("http://accounts.quorlen.com/o") << authorization << false;
        QTest::newRow("endpoint on http") << issuer << QStringLiteral("http://accounts.quorlen.com/o/authorize/") << false;
        QTest::newRow("endpoint elsewhere") << issuer << QStringLiteral("https://evil.example/o/authorize/") << false;
        QTest::newRow("endpoint with port") << issuer << QStringLiteral("https://accounts.quorlen.com:443/o/authorize/") << false;
    }

    void discoveryValidate()
    {
        QFETCH(QString, issuer);
        QFETCH(QString, authorization);
        QFETCH(bool, valid);
        const auto document =
            CalendarOIDC::Discovery::fromJson(QJsonDocument::fromJson(discoveryJson(issuer, authorization)).object());
        // Reading succeeds for every row, including those that validate() then refuses. fromJson()
        // looks at the shape of the document and validate() at whether its addresses belong to the
        // service, so a caller needs both, in that order.
        QVERIFY(document.ok());
        QCOMPARE(document->token_endpoint, QUrl(QStringLiteral("https://accounts.quorlen.com/o/token/")));
        // validate() returns an empty optional when the document is accepted and the error
        // otherwise, so having a value means failure here.
        const std::optional<CalendarIdentityError> expected =
            valid ? std::nullopt : std::optional(CalendarIdentityError::identity);
        QCOMPARE(document->validate(service()), expected);
    }

    void discoveryNeedsEveryKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // undefined: removed
        // jwks_uri is in the sample document but not in this list, so these rows don't require it.
        for (const char *key :
             {"issuer", "authorization_endpoint", "token_endpoint", "userinfo_endpoint", "revocation_endpoint"}) {
            QTest::addRow("%s missing", key) << QString::fromLatin1(key) << QJsonValue(QJsonValue::Undefined);
            QTest::addRow("%s null", key) << QString::fromLatin1(key) << QJsonValue(QJsonValue::Null);
            QTest::addRow("%s a number", key) << QString::fromLatin1(key) << QJsonValue(1);
        }
        // A space can't be part of a host, so QUrl finds this invalid. The relative address in the
        // next row is valid for QUrl but has no scheme or host, so checking validity alone would
        // let it through.
        QTest::newRow("endpoint not a URL") << QStringLiteral("token_endpoint") << QJsonValue(QStringLiteral("https://a b/"));
        QTest::newRow("endpoint relative") << QStringLiteral("token_endpoint") << QJsonValue(QStringLiteral("/o/token/"));
    }

    void discoveryNeedsEveryKey()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        // Starts from a complete document and alters one key, so a refusal is due to that key and
        // not to something else that is missing.
        QJsonObject object = QJsonDocument::fromJson(discoveryJson(QStringLiteral("https://accounts.quorlen.com/o"),
                                                                   QStringLiteral("https://accounts.quorlen.com/o/a/")))
                                 .object();
        if (value.isUndefined())
            object.remove(key);
        else
            object.insert(key, value);
        QVERIFY(!CalendarOIDC::Discovery::fromJson(object).ok());
    }

    void userLabel_data()
    {
        QTest::addColumn<std::optional<QString>>("email");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("label");
        const std::optional<QString> none;
        QTest::newRow("e-mail first") << std::optional(QStringLiteral("a@b.c")) << std::optional(QStringLiteral("Ann"))
                                      << QStringLiteral("a@b.c");
        // The optional holds an empty string, which is not the same as holding nothing. The label
        // is therefore empty and does not fall back to the name.
        QTest::newRow("empty e-mail counts") << std::optional(QString()) << std::optional(QStringLiteral("Ann")) << QString();
        QTest::newRow("name") << none << std::optional(QStringLiteral("Ann")) << QStringLiteral("Ann");
        QTest::newRow("neither") << none << none << QStringLiteral("Quorlen account");
    }

    void userLabel()
    {
        QFETCH(std::optional<QString>, email);
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, label);
        const CalendarOIDC::User user{.sub = QStringLiteral("s"), .email = email, .name = name};
        QCOMPARE(user.label(), label);
    }

    void userReadsNullAsAbsent()
    {
        const auto user = CalendarOIDC::User::fromJson(
            QJsonObject{{QStringLiteral("sub"), QStringLiteral("s")}, {QStringLiteral("email"), QJsonValue::Null}});
        QVERIFY(user.ok());
        // The e-mail was given as null and the name not at all, and both end up as an empty
        // optional. The checks below mark the limits of this leniency: sub must be there, and a
        // name of the wrong type fails the whole user instead of being ignored.
        QVERIFY(!user->email && !user->name);
        QVERIFY(!CalendarOIDC::User::fromJson(QJsonObject{{QStringLiteral("email"), QStringLiteral("a@b.c")}}).ok());
        QVERIFY(
            !CalendarOIDC::User::fromJson(QJsonObject{{QStringLiteral("sub"), QStringLiteral("s")}, {QStringLiteral("name"), 3}})
                 .ok());
    }

    void sessionCoding_data()
    {
        QTest::addColumn<std::optional<QString>>("email");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::newRow("full user") << std::optional(QStringLiteral("a@b.c")) << std::optional(QStringLiteral("Ann"));
        QTest::newRow("subject only") << std::optional<QString>() << std::optional<QString>();
    }

    void sessionCoding()
    {
        QFETCH(std::optional<QString>, email);
        QFETCH(std::optional<QString>, name);
        const CalendarOIDC::Session original = session(email, name);
        const QJsonObject json = QJsonDocument::fromJson(original.encoded()).object();
        // Dates are stored as seconds since the start of 2001 in UTC, not since 1970, so the
        // 00:01:00.500 set in session() becomes 60.5.
        QCOMPARE(json.value(QStringLiteral("expiresAt")).toDouble(), 60.5);
        const QJsonObject user = json.value(QStringLiteral("user")).toObject();
        // An absent e-mail or name must leave its key out altogether; a null written in its place
        // would make contains() true and fail the row.
        QCOMPARE(user.contains(QStringLiteral("email")), email.has_value());
        QCOMPARE(user.contains(QStringLiteral("name")), name.has_value());

        const auto decoded = CalendarOIDC::Session::decode(original.encoded());
        QVERIFY(decoded.ok());
        // Compares the whole session after a round trip, so a field that encoded() or decode()
        // drops or changes shows up here if it takes part in the equality.
        QVERIFY(*decoded == original);
    }

    void sessionReadsReferenceSeconds()
    {
        // 1970 lies 11323 days before 2001, and 11323 times 86400 is 978307200, so this expiry is
        // the Unix epoch. It also shows that negative seconds are accepted, and that a user with
        // only a subject is enough.
        const auto decoded =
            CalendarOIDC::Session::decode(R"({"accessToken":"a","refreshToken":"r","expiresAt":-978307200,"user":{"sub":"s"}})");
        QVERIFY(decoded.ok());
        QCOMPARE(decoded->expiresAt, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    }

    void sessionNeedsEveryKey_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no access token") << QByteArray(R"({"refreshToken":"r","expiresAt":1,"user":{"sub":"s"}})");
        QTest::newRow("no refresh token") << QByteArray(R"({"accessToken":"a","expiresAt":1,"user":{"sub":"s"}})");
        QTest::newRow("no expiry") << QByteArray(R"({"accessToken":"a","refreshToken":"r","user":{"sub":"s"}})");
        QTest::newRow("expiry as text") << QByteArray(
            R"({"accessToken":"a","refreshToken":"r","expiresAt":"1","user":{"sub":"s"}})");
        // This is a valid JSON number but far outside what a date can hold. It has to be refused
        // before it is turned into an integer count, where it would overflow.
        QTest::newRow("expiry beyond any date")
            << QByteArray(R"({"accessToken":"a","refreshToken":"r","expiresAt":1e300,"user":{"sub":"s"}})");
        QTest::newRow("no user") << QByteArray(R"({"accessToken":"a","refreshToken":"r","expiresAt":1})");
        QTest::newRow("user without subject") << QByteArray(R"({"accessToken":"a","refreshToken":"r","expiresAt":1,"user":{}})");
        QTest::newRow("not json") << QByteArray("{");
    }

    void sessionNeedsEveryKey()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!CalendarOIDC::Session::decode(json).ok());
    }
};

// The tests need no window system, so the guiless main creates only a core application. The moc
// file is included below because the class with Q_OBJECT is declared in a source file and not in a
// header; without it the slots' meta-object code would be missing at link time.
QTEST_GUILESS_MAIN(CalendarOIDCTest)
#include "tst_calendar_oidc.moc"
