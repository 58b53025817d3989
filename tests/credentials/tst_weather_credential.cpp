/*
 * Checks the weather credential in layers: whether an endpoint and password give a URL, whether
 * JSON text decodes, whether a decoded document validates, and whether encoding followed by
 * decoding brings the same fields back. Decoding judges the shape and the JSON types while
 * validation judges the values, so a document can pass the first and fail the second. The
 * table-driven tests take their rows from the function of the same name ending in _data. The last
 * test pins the texts of the identity errors, one of which is also what validation returns.
 */
#include "credentials/CalendarWeatherCredential.h"

#include <QJsonDocument>
#include <QTest>

using namespace brisvane;

// Makes the error type known to Qt's meta-type system, through which addColumn and QFETCH pass it
// in the identityMessages table.
Q_DECLARE_METATYPE(brisvane::CalendarIdentityError)

namespace {

// The argument goes in as raw JSON, neither quoted nor escaped: "null" gives a JSON null, and an
// object has to come with its braces. The schema and revision around it are acceptable ones, so
// the credential alone decides the outcome of a row.
QByteArray credentialJson(const char *credential)
{
    return QByteArray("{\"schema\":\"quorlen.zazivizazir-credential.v1\",\"revision\":3,\"credential\":") + credential + "}";
}

// Nothing is checked here, so a document that validation would refuse can be built as well. A test
// that needs an update time assigns it afterwards.
CalendarWeatherCredential document(qint64 revision, std::optional<CalendarWeatherAccess> access)
{
    // Designated initializers have to follow the order in which the struct declares its members,
    // so reordering the struct means reordering this too.
    return CalendarWeatherCredential{.schema = QString::fromLatin1(CalendarWeatherCredential::kSchema),
                                     .revision = revision,
                                     .credential = std::move(access),
                                     .updatedAt = std::nullopt};
}

} // namespace

class WeatherCredentialTest : public QObject
{
    Q_OBJECT

private slots:
    // An accepted endpoint is https with a host, an optional port, and a path that is empty or a
    // single slash. The refused endpoints each break one part of that or run past the length
    // limit; the password rows keep the good host and vary the length.
    void accessUrl_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("usable");
        const QString pw = QStringLiteral("secret");
        const QString host = QStringLiteral("https://forecast.example.net");
        QTest::newRow("host only") << host << pw << true;
        QTest::newRow("root path") << host + QLatin1Char('/') << pw << true;
        QTest::newRow("with port") << QStringLiteral("https://forecast.example.net:8443/") << pw << true;
        QTest::newRow("a path segment") << host + QStringLiteral("/api") << pw << false;
        QTest::newRow("double slash") << host + QStringLiteral("//") << pw << false;
        // QUrl lowercases the scheme while parsing, so a check of the parsed scheme would let this
        // one pass. The row holds url() to the text as it was written.
        QTest::newRow("upper-case scheme") << QStringLiteral("HTTPS://forecast.example.net") << pw << false;
        QTest::newRow("http") << QStringLiteral("http://forecast.example.net") << pw << false;
        QTest::newRow("user") << QStringLiteral("https://me@forecast.example.net") << pw << false;
        QTest::newRow("user and password") << QStringLiteral("https://me:pw@forecast.example.net") << pw << false;
        // The user name is empty here, so a check that looked at the user name alone would miss
        // the password.
        QTest::newRow("password alone") << QStringLiteral("https://:pw@forecast.example.net") << pw << false;
        QTest::newRow("query") << host + QStringLiteral("/?a=1") << pw << false;
        // QUrl tells an empty query from an absent one: query() is empty for both, but hasQuery()
        // is true here.
        QTest::newRow("empty query") << host + QStringLiteral("/?") << pw << false;
        QTest::newRow("fragment") << host + QStringLiteral("/#top") << pw << false;
        QTest::newRow("no host") << QStringLiteral("https:///") << pw << false;
        QTest::newRow("not a url") << QStringLiteral("https://exa mple.net") << pw << false;
        QTest::newRow("empty password") << host << QString() << false;
        // Both password limits are inclusive: 1 and 8192 bytes pass, 0 and 8193 do not.
        QTest::newRow("1-byte password") << host << QStringLiteral("x") << true;
        QTest::newRow("8192-byte password") << host << QString(8192, QLatin1Char('x')) << true;
        QTest::newRow("8193-byte password") << host << QString(8193, QLatin1Char('x')) << false;
        // 4096 characters, 8193 bytes in UTF-8.
        QTest::newRow("password counted in bytes") << host << QString(4096, QChar(0xe9)) + QLatin1Char('x') << false;

        // A host label may be at most 63 characters; pad with dotted labels to the length.
        const auto endpointOfBytes = [](qsizetype bytes, QChar filler, qsizetype fillerBytes) {
            // Starts at 9 bytes with a label of one character. Each branch below adds no more than
            // what is left, so the loop ends on exactly the size asked for, provided that is at
            // least 9.
            QString endpoint = QStringLiteral("https://a");
            qsizetype size = endpoint.size();
            qsizetype label = 1;
            while (size < bytes) {
                // A dot goes in when a filler still fits behind it, so the name cannot end in a
                // dot. Near the end a label of 60 takes one more character instead, which makes 61
                // and stays under 63.
                if (label == 60 && size + 1 + fillerBytes <= bytes) {
                    endpoint += QLatin1Char('.');
                    size += 1;
                    label = 0;
                } else if (size + fillerBytes <= bytes) {
                    endpoint += filler;
                    size += fillerBytes;
                    ++label;
                } else {
                    // Reached when a single byte is left and the filler takes two.
                    endpoint += QLatin1Char('a');
                    size += 1;
                    ++label;
                }
            }
            return endpoint;
        };
        QTest::newRow("2048-byte endpoint") << endpointOfBytes(2048, QLatin1Char('a'), 1) << pw << true;
        QTest::newRow("2049-byte endpoint") << endpointOfBytes(2049, QLatin1Char('a'), 1) << pw << false;
        // At two bytes for each é this endpoint has 2049 bytes but 1037 characters, so a limit
        // counted in characters would not find it too long.
        QTest::newRow("2049 bytes in fewer characters") << endpointOfBytes(2049, QChar(0xe9), 2) << pw << false;
    }

    void accessUrl()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, password);
        QFETCH(bool, usable);
        const CalendarWeatherAccess access{.endpoint = endpoint, .password = password};
        const auto url = access.url();
        // QCOMPARE leaves the test on a mismatch, so the URL below is dereferenced only when there
        // is one.
        QCOMPARE(url.has_value(), usable);
        if (usable)
            QCOMPARE(url->toString(QUrl::FullyEncoded), QUrl(endpoint).toString(QUrl::FullyEncoded));
    }

    // The last column matters for rows that decode; where decoding should fail, the test returns
    // before it validates.
    void validation_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<bool>("acceptable");
        // clang-format off
        QTest::newRow("no credential key") << QByteArray("{\"schema\":\"quorlen.zazivizazir-credential.v1\",\"revision\":0}") << true << true;
        QTest::newRow("null credential") << credentialJson("null") << true << true;
        QTest::newRow("usable access") << credentialJson("{\"endpoint\":\"https://w.example.net/\",\"password\":\"p\"}") << true << true;
        // The types are right, so this decodes; the http endpoint is what validation refuses.
        QTest::newRow("unusable access") << credentialJson("{\"endpoint\":\"http://w.example.net/\",\"password\":\"p\"}") << true << false;
        QTest::newRow("negative revision") << QByteArray("{\"schema\":\"quorlen.zazivizazir-credential.v1\",\"revision\":-1}") << true << false;
        QTest::newRow("other version") << QByteArray("{\"schema\":\"quorlen.zazivizazir-credential.v2\",\"revision\":0}") << true << false;
        // The schema is compared exactly, letter case included.
        QTest::newRow("other case") << QByteArray("{\"schema\":\"Quorlen.zazivizazir-credential.v1\",\"revision\":0}") << true << false;
        // The update time may be any text, and an unknown key such as "extra" does not stop
        // decoding.
        QTest::newRow("any update text") << QByteArray("{\"schema\":\"quorlen.zazivizazir-credential.v1\",\"revision\":1,\"updated_at\":\"yesterday\",\"extra\":[1]}") << true << true;
        QTest::newRow("no schema") << QByteArray("{\"revision\":0}") << false << false;
        QTest::newRow("no revision") << QByteArray("{\"schema\":\"quorlen.zazivizazir-credential.v1\"}") << false << false;
        QTest::newRow("revision as text") << QByteArray("{\"schema\":\"quorlen.zazivizazir-credential.v1\",\"revision\":\"1\"}") << false << false;
        QTest::newRow("fractional revision") << QByteArray("{\"schema\":\"quorlen.zazivizazir-credential.v1\",\"revision\":1.5}") << false << false;
        QTest::newRow("access without password") << credentialJson("{\"endpoint\":\"https://w.example.net/\"}") << false << false;
        QTest::newRow("access password not text") << credentialJson("{\"endpoint\":\"https://w.example.net/\",\"password\":5}") << false << false;
        QTest::newRow("update time not text") << QByteArray("{\"schema\":\"quorlen.zazivizazir-credential.v1\",\"revision\":0,\"updated_at\":5}") << false << false;
        // clang-format on
    }

    void validation()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QFETCH(bool, acceptable);
        const auto decoded = CalendarWeatherCredential::decode(json);
        QCOMPARE(decoded.ok(), decodes);
        // A document that did not decode has no value to call validate() on.
        if (!decodes)
            return;
        const auto error = decoded->validate();
        QCOMPARE(!error.has_value(), acceptable);
        if (error) {
            // A bad revision, a foreign schema and an unusable access all come back as this one
            // error.
            QCOMPARE(*error, CalendarIdentityError::settings);
            QCOMPARE(error->message(),
                     QStringLiteral("These account settings could not be applied. Device settings are unchanged."));
        }
    }

    void encodingLeavesAbsentFieldsOut()
    {
        // QJsonObject lists its keys sorted, hence revision before schema. Unset optionals are
        // left out altogether rather than written as null.
        const QJsonObject bare = document(0, std::nullopt).toJson();
        QCOMPARE(bare.keys(), (QStringList{QStringLiteral("revision"), QStringLiteral("schema")}));

        CalendarWeatherCredential full = document(
            7, CalendarWeatherAccess{.endpoint = QStringLiteral("https://w.example.net"), .password = QStringLiteral("p&q")});
        full.updatedAt = QStringLiteral("2026-12-01T10:00:00Z");
        const auto back = CalendarWeatherCredential::decode(full.encoded());
        QVERIFY(back.ok());
        QCOMPARE(back->schema, full.schema);
        QCOMPARE(back->revision, 7);
        QCOMPARE(back->credential, full.credential);
        QCOMPARE(back->updatedAt, full.updatedAt);
        // Looks at the JSON itself, since a round trip through decode() would not show an extra
        // key in the credential object.
        QCOMPARE(QJsonDocument::fromJson(full.encoded()).object().value(QStringLiteral("credential")).toObject().keys(),
                 (QStringList{QStringLiteral("endpoint"), QStringLiteral("password")}));
    }

    // The http error carries its status, so the 503 given here turns up in the text; the other
    // rows are fixed values with fixed texts.
    void identityMessages_data()
    {
        QTest::addColumn<CalendarIdentityError>("error");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("http") << CalendarIdentityError::httpStatus(503) << QStringLiteral("Quorlen could not complete this request (HTTP 503).");
        QTest::newRow("identity") << CalendarIdentityError::identity << QStringLiteral("Quorlen did not return a verified account. Try signing in again.");
        QTest::newRow("storage") << CalendarIdentityError::storage << QStringLiteral("The account could not be saved in this device’s Keychain. Retry while unlocked.");
        QTest::newRow("signedOut") << CalendarIdentityError::signedOut << QStringLiteral("Sign in to Quorlen to synchronize presentation settings.");
        QTest::newRow("conflict") << CalendarIdentityError::conflict << QStringLiteral("Account settings are changing elsewhere. Synchronization will retry.");
        QTest::newRow("settings") << CalendarIdentityError::settings << QStringLiteral("These account settings could not be applied. Device settings are unchanged.");
        QTest::newRow("connection") << CalendarIdentityError::connection << QStringLiteral("Sign-in succeeded. The connection will be confirmed when Quorlen is available.");
        // clang-format on
    }

    void identityMessages()
    {
        QFETCH(CalendarIdentityError, error);
        QFETCH(QString, message);
        QCOMPARE(error.message(), message);
    }
};

// Runs under QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(WeatherCredentialTest)
#include "tst_weather_credential.moc"
