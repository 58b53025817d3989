/*
 * Runs CalendarIdentityClient against a FakeAccountService and checks both ends: the HTTP request
 * that went out and the result that came back. init() builds a new fake, client and session before
 * a test row and cleanup() takes down the fake and client, so revisions and recorded requests do
 * not carry over. The request and failure tables name an operation as a string, which run() turns
 * into one client call and a short text such as "ok", "decoding" or the text of an error. Other
 * tests call the client directly where they need particular values or a sequence of revisions.
 */
#include "account/AccountClientFixture.h"
#include "support/TaskRunner.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace brisvane;
using namespace brisvane::testing;
using Response = FakeAccountService::Response;

namespace {

// The paths serve twice: requests() compares them with the exact request target, and failures()
// uses them as the key under which an answer is scripted. The trailing slash is part of that
// comparison.
constexpr auto kSettingsPath = "/api/accounts/settings/calendar/";
constexpr auto kFeedsPath = "/api/brisvane/feeds/me/";
constexpr auto kConnectionsPath = "/api/accounts/connections/";
constexpr auto kWeatherPath = "/api/accounts/credentials/zazivizazir/";
constexpr auto kAIPath = "/api/accounts/ai/calendar/";
constexpr auto kOpenRouterPath = "/api/accounts/credentials/openrouter/";

CalendarWeatherAccess access(const char *endpoint, const char *password = "s3cret")
{
    CalendarWeatherAccess made;
    made.endpoint = QString::fromUtf8(endpoint);
    made.password = QString::fromUtf8(password);
    return made;
}

// Sorting makes the key order in the sent bytes irrelevant, so expected lists must be
// alphabetical, such as "credential" before "expected_revision". A body that is not a JSON object
// gives an empty list, which cannot match a list that names keys.
QStringList keysOf(const QByteArray &body)
{
    QStringList keys = QJsonDocument::fromJson(body).object().keys();
    keys.sort();
    return keys;
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with "_data" adds, and
// wraps each row in init() and cleanup(). A new row can therefore count on an empty request log
// and untouched revisions.
class IdentityDocumentsTest : public QObject
{
    Q_OBJECT

private:
    // Parented to the test object but deleted in cleanup(). Without that delete the fakes of
    // earlier rows would live on until the whole test object goes.
    FakeAccountService *m_fake = nullptr;
    std::unique_ptr<CalendarIdentityClient> m_client;
    CalendarOIDC::Session m_session;

    // Runs one operation by name and gives what it came to.
    QString run(const QString &operation)
    {
        const CalendarOIDC::Session s = m_session;
        const CalendarAccountJSON::Object values{{QStringLiteral("theme"), CalendarAccountJSON(QStringLiteral("dusk"))}};
        if (operation == QLatin1String("settings read"))
            return outcome(runTask(m_client->settings(s)));
        // Settings are written only when values and a revision are both given. This call and the
        // next pass one of the two, and requests_data() expects a plain GET for both.
        if (operation == QLatin1String("settings values only"))
            return outcome(runTask(m_client->settings(s, values)));
        if (operation == QLatin1String("settings revision only"))
            return outcome(runTask(m_client->settings(s, std::nullopt, 0)));
        // The revision is asked from the fake at the moment of the call, so this write is never
        // stale by itself. When "settings replace" ends in a conflict in failures(), the scripted
        // 409 is the cause.
        if (operation == QLatin1String("settings replace"))
            return outcome(runTask(m_client->settings(s, values, m_fake->settingsRevision())));
        if (operation == QLatin1String("feeds"))
            return outcome(runTask(m_client->personalFeeds(s)));
        if (operation == QLatin1String("weather read"))
            return outcome(runTask(m_client->weatherCredential(s)));
        // For the weather credential the revision decides between reading and writing: a
        // credential without one is still sent as a GET, and the credential itself goes nowhere.
        if (operation == QLatin1String("weather access without revision"))
            return outcome(runTask(m_client->weatherCredential(s, access("https://wx.example.org"))));
        // The endpoint ends in a slash here and has none in bodiesCarryTheValuesAsGiven(); both
        // forms are accepted. Revision 0 is what a fake that has seen no weather write expects.
        if (operation == QLatin1String("weather replace"))
            return outcome(runTask(m_client->weatherCredential(s, access("https://wx.example.org/"), 0)));
        // A revision with no credential means delete. This differs from settings, where a revision
        // without values is only a read.
        if (operation == QLatin1String("weather delete"))
            return outcome(runTask(m_client->weatherCredential(s, std::nullopt, 0)));
        if (operation == QLatin1String("ai read"))
            return outcome(runTask(m_client->aiAccess(s)));
        if (operation == QLatin1String("ai off"))
            return outcome(runTask(m_client->aiAccess(s, false)));
        // The blanks and the line break around the key are deliberate: such a key is accepted, and
        // bodiesCarryTheValuesAsGiven() checks that it arrives with them still in place.
        if (operation == QLatin1String("openrouter store"))
            return outcome(runTask(m_client->openRouterCredential(s, QStringLiteral("  sk-or-1 \n"))));
        // Leaving the key out turns the same method into a DELETE, so a caller that forgets the
        // argument removes the stored key.
        if (operation == QLatin1String("openrouter delete"))
            return outcome(runTask(m_client->openRouterCredential(s)));
        if (operation == QLatin1String("confirm"))
            return outcome(runTask(m_client->confirm(s)));
        // Ends the whole test program, so a misspelt operation in a table cannot pass for a failed
        // request. A new operation needs a branch above as well as its row.
        qFatal("unknown operation");
    }

private slots:
    void init()
    {
        m_fake = new FakeAccountService(this);
        QVERIFY(m_fake->listen());
        // The client takes its addresses from the fake's service(), so the fake has to be
        // listening first and the client has to be rebuilt whenever the fake is.
        m_client = std::make_unique<CalendarIdentityClient>(m_fake->service());
        m_session = sessionAt(*m_fake);
    }

    void cleanup()
    {
        // Taken down in reverse order of init(): the client goes while the server it was built for
        // still exists.
        m_client.reset();
        delete m_fake;
        m_fake = nullptr;
    }

    void requests_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("accept");
        // "confirm" is the exception to the empty list: it sends a body, the empty object, with a
        // content type. requests() recognises it by name, so another operation with an empty JSON
        // body would need the same treatment there.
        QTest::addColumn<QStringList>("bodyKeys"); // empty: no body and no content type
        const QStringList none;
        QTest::newRow("settings read") << "settings read" << QByteArray("GET") << QByteArray(kSettingsPath) << false << none;
        QTest::newRow("settings values only")
            << "settings values only" << QByteArray("GET") << QByteArray(kSettingsPath) << false << none;
        QTest::newRow("settings revision only")
            << "settings revision only" << QByteArray("GET") << QByteArray(kSettingsPath) << false << none;
        QTest::newRow("settings replace") << "settings replace" << QByteArray("PUT") << QByteArray(kSettingsPath) << false
                                          << QStringList{"expected_revision", "values"};
        QTest::newRow("feeds") << "feeds" << QByteArray("GET") << QByteArray(kFeedsPath) << true << none;
        QTest::newRow("weather read") << "weather read" << QByteArray("GET") << QByteArray(kWeatherPath) << true << none;
        QTest::newRow("weather access without revision")
            << "weather access without revision" << QByteArray("GET") << QByteArray(kWeatherPath) << true << none;
        // A replacement sends the revision next to the credential, while the delete below sends
        // the revision alone. The OpenRouter key has no revision at all: its PUT carries only the
        // key and its DELETE has no body.
        QTest::newRow("weather replace") << "weather replace" << QByteArray("PUT") << QByteArray(kWeatherPath) << true
                                         << QStringList{"credential", "expected_revision"};
        QTest::newRow("weather delete") << "weather delete" << QByteArray("DELETE") << QByteArray(kWeatherPath) << true
                                        << QStringList{"expected_revision"};
        QTest::newRow("ai read") << "ai read" << QByteArray("GET") << QByteArray(kAIPath) << true << none;
        QTest::newRow("ai off") << "ai off" << QByteArray("PATCH") << QByteArray(kAIPath) << true << QStringList{"enabled"};
        QTest::newRow("openrouter store") << "openrouter store" << QByteArray("PUT") << QByteArray(kOpenRouterPath) << true
                                          << QStringList{"key"};
        QTest::newRow("openrouter delete") << "openrouter delete" << QByteArray("DELETE") << QByteArray(kOpenRouterPath) << true
                                           << none;
        QTest::newRow("confirm") << "confirm" << QByteArray("POST") << QByteArray(kConnectionsPath) << false << QStringList{};
    }

    void requests()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(bool, accept);
        QFETCH(QStringList, bodyKeys);
        QCOMPARE(run(operation), QStringLiteral("ok"));
        // Exactly one request means that the client neither reads before it writes nor repeats a
        // call. The check also guards first() below, because a failing QCOMPARE leaves the
        // function.
        QCOMPARE(m_fake->requests().size(), 1);
        const auto &sent = m_fake->requests().first();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.target, path);
        QVERIFY(sent.headers.value("authorization") == "Bearer " + m_session.accessToken.toUtf8());
        // The false rows demand that no accept header was set: a missing header yields an empty
        // value, and a null QByteArray compares equal to an empty one.
        QCOMPARE(sent.headers.value("accept"), accept ? QByteArray("application/json") : QByteArray());
        const bool confirm = operation == QLatin1String("confirm");
        QCOMPARE(sent.headers.value("content-type"),
                 bodyKeys.isEmpty() && !confirm ? QByteArray() : QByteArray("application/json"));
        if (confirm)
            QCOMPARE(sent.body, QByteArray("{}"));
        else if (bodyKeys.isEmpty())
            QVERIFY(sent.body.isEmpty());
        else
            QCOMPARE(keysOf(sent.body), bodyKeys);
    }

    void bodiesCarryTheValuesAsGiven()
    {
        // The fake starts at revision 4, so the write below must name 4, and the answer must carry
        // the next revision, 5.
        m_fake->setSettings(4, {{"other-client", 1}});
        const CalendarAccountJSON::Object values{
            {QStringLiteral("other-client"), CalendarAccountJSON(1)},
            {QStringLiteral("calendarPreferences"),
             CalendarAccountJSON(CalendarAccountJSON::Object{{QStringLiteral("weekStart"), CalendarAccountJSON("sunday")}})}};
        const auto stored = runTask(m_client->settings(m_session, values, 4));
        QCOMPARE(outcome(stored), QStringLiteral("ok"));
        QCOMPARE(stored->revision, 5);
        // toInteger() gives 0 for a missing key or for a number sent as a string, so comparing
        // with 4 also proves that the revision was sent as a JSON number.
        QCOMPARE(QJsonDocument::fromJson(m_fake->requests().last().body).object().value("expected_revision").toInteger(), 4);
        QCOMPARE(m_fake->settingsValues().value("calendarPreferences").toObject().value("weekStart").toString(),
                 QStringLiteral("sunday"));

        // The password contains "+" and "&", which URL form encoding would change. Reading it back
        // from the fake shows that it travels as plain JSON text.
        QCOMPARE(outcome(runTask(m_client->weatherCredential(m_session, access("https://wx.example.org", "p+w&d"), 0))),
                 QStringLiteral("ok"));
        QCOMPARE(m_fake->weatherCredential()->value("password").toString(), QStringLiteral("p+w&d"));
        // The write above took the weather credential from revision 0 to 1, so the delete has to
        // name 1. The two calls cannot be swapped.
        const auto deleted = runTask(m_client->weatherCredential(m_session, std::nullopt, 1));
        QCOMPARE(outcome(deleted), QStringLiteral("ok"));
        QVERIFY(!deleted->credential);
        // Compares the raw bytes, not just the keys: a delete must not carry a "credential" key,
        // not even one set to null.
        QCOMPARE(m_fake->requests().last().body, QByteArray(R"({"expected_revision":1})"));

        QCOMPARE(outcome(runTask(m_client->openRouterCredential(m_session, QStringLiteral("  sk-or-1 \n")))),
                 QStringLiteral("ok"));
        QCOMPARE(*m_fake->openRouterKey(), QStringLiteral("  sk-or-1 \n"));
        // Runs after the key was stored, and the reply is expected to report AI as both enabled
        // and configured. Switching it off afterwards leaves something to change.
        const auto switched = runTask(m_client->aiAccess(m_session, true));
        QCOMPARE(outcome(switched), QStringLiteral("ok"));
        QVERIFY(switched->enabled && switched->configured);
        QCOMPARE(outcome(runTask(m_client->aiAccess(m_session, false))), QStringLiteral("ok"));
        // Compared as a QJsonValue because toBool() would also turn a missing key into false. An
        // absent "enabled" is Undefined here and fails the test.
        QCOMPARE(QJsonDocument::fromJson(m_fake->requests().last().body).object().value("enabled"), QJsonValue(false));
        QVERIFY(!m_fake->aiEnabled());
    }

    void refusedBeforeSending_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("key");
        // The endpoint column also picks the call: a row with an endpoint tests the weather
        // credential and ignores its key, and a row without one tests the OpenRouter key. An empty
        // endpoint therefore cannot be tested as a weather case in this table.
        QTest::newRow("weather endpoint over http") << "http://wx.example.org"
                                                    << "pw"
                                                    << "sk";
        // A path after the host is refused, although the single slash used in run() is accepted.
        QTest::newRow("weather endpoint with a path") << "https://wx.example.org/v1"
                                                      << "pw"
                                                      << "sk";
        QTest::newRow("weather password empty") << "https://wx.example.org"
                                                << ""
                                                << "sk";
        // Only a key with nothing but white space is refused. "  sk-or-1 \n" has content between
        // the blanks and is sent.
        QTest::newRow("key of blanks, tabs and line breaks") << ""
                                                             << ""
                                                             << " \t\n\r ";
        QTest::newRow("key empty") << ""
                                   << ""
                                   << "";
    }

    void refusedBeforeSending()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, password);
        QFETCH(QString, key);
        if (!endpoint.isEmpty()) {
            CalendarWeatherAccess given;
            given.endpoint = endpoint;
            given.password = password;
            // A revision is passed so that the call counts as a write. Without one it would be a
            // read, the credential would not matter and a request would go out.
            QCOMPARE(outcome(runTask(m_client->weatherCredential(m_session, given, 3))), text(CalendarIdentityError::settings));
        } else {
            QCOMPARE(outcome(runTask(m_client->openRouterCredential(m_session, key))), text(CalendarIdentityError::settings));
        }
        // The refusal must come from the client itself, before any network traffic, so a bad
        // endpoint or key never reaches the service.
        QVERIFY(m_fake->requests().isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<Response>("answer");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("expected");
        const QString conflict = text(CalendarIdentityError::conflict);
        const QString settings = text(CalendarIdentityError::settings);
        // Answers with status 200, so the failure in these rows comes from the document alone.
        // Wrong values in a readable document give the settings error, while missing keys or text
        // that is not JSON give "decoding".
        const auto doc = [](QJsonObject object) { return FakeAccountService::json(200, object); };
        QTest::newRow("settings 409") << QByteArray(kSettingsPath) << FakeAccountService::status(409) << "settings replace"
                                      << conflict;
        QTest::newRow("weather 409") << QByteArray(kWeatherPath) << FakeAccountService::status(409) << "weather delete"
                                     << conflict;
        QTest::newRow("feeds 401") << QByteArray(kFeedsPath) << FakeAccountService::status(401) << "feeds"
                                   << text(CalendarIdentityError::httpStatus(401));
        // The redirect is reported as HTTP 302 and not followed. Following it would send a second
        // request, which the count in failures() would catch.
        QTest::newRow("ai redirect") << QByteArray(kAIPath) << FakeAccountService::redirect(kAIPath) << "ai read"
                                     << text(CalendarIdentityError::httpStatus(302));
        QTest::newRow("settings of another product")
            << QByteArray(kSettingsPath)
            << doc({{"schema", "quorlen.product-settings.v1"}, {"product", "mail"}, {"revision", 1}, {"values", QJsonObject()}})
            << "settings read" << settings;
        QTest::newRow("settings with a negative revision") << QByteArray(kSettingsPath)
                                                           << doc({{"schema", "quorlen.product-settings.v1"},
                                                                   {"product", "calendar"},
                                                                   {"revision", -1},
                                                                   {"values", QJsonObject()}})
                                                           << "settings read" << settings;
        // The schema is the only key, yet the settings error is expected and not "decoding". The
        // AI row further down has a matching schema but lacks the other keys, and that one is
        // "decoding".
        QTest::newRow("feeds of another schema")
            << QByteArray(kFeedsPath) << doc({{"schema", "quorlen.feeds.v2"}}) << "feeds" << settings;
        QTest::newRow("weather of another schema")
            << QByteArray(kWeatherPath) << doc({{"schema", "quorlen.other.v1"}, {"revision", 0}}) << "weather read" << settings;
        QTest::newRow("ai managed elsewhere") << QByteArray(kAIPath)
                                              << doc({{"schema", "quorlen.project-ai.v1"},
                                                      {"project", "calendar"},
                                                      {"configured", true},
                                                      {"key_valid", true},
                                                      {"enabled", true},
                                                      {"model", "deepseek/deepseek-v4-flash-0731"},
                                                      {"manage_url", "https://example.org/"}})
                                              << "ai read" << settings;
        QTest::newRow("settings not JSON") << QByteArray(kSettingsPath) << FakeAccountService::status(200, "ok")
                                           << "settings read" << QStringLiteral("decoding");
        // The operation is a PATCH, so this also shows that the answer to a write is decoded as
        // strictly as the answer to a read.
        QTest::newRow("ai without a key") << QByteArray(kAIPath) << doc({{"schema", "quorlen.project-ai.v1"}}) << "ai off"
                                          << QStringLiteral("decoding");
        QTest::newRow("openrouter cut off") << QByteArray(kOpenRouterPath) << FakeAccountService::closed() << "openrouter delete"
                                            << QStringLiteral("transport");
    }

    void failures()
    {
        QFETCH(QByteArray, path);
        QFETCH(Response, answer);
        QFETCH(QString, operation);
        QFETCH(QString, expected);
        m_fake->script(path, {answer});
        QCOMPARE(run(operation), expected);
        // The request is counted even when the answer is an error or the connection is cut, so a
        // count of 1 rules out a silent retry.
        QCOMPARE(m_fake->requests().size(), 1);
    }

    void staleSettingsRevisionIsAConflict()
    {
        m_fake->setSettings(7, {});
        const CalendarAccountJSON::Object values{{QStringLiteral("a"), CalendarAccountJSON(true)}};
        QCOMPARE(outcome(runTask(m_client->settings(m_session, values, 6))), text(CalendarIdentityError::conflict));
        // The next two writes are refused whatever revision they name, and each refusal moves the
        // stored revision on by one: 7 becomes 8, then 9. So the writes below fail although they
        // name the current revision.
        m_fake->conflictNextWrites(2);
        QCOMPARE(outcome(runTask(m_client->settings(m_session, values, 7))), text(CalendarIdentityError::conflict));
        QCOMPARE(outcome(runTask(m_client->settings(m_session, values, 8))), text(CalendarIdentityError::conflict));
        const auto read = runTask(m_client->settings(m_session));
        // The way out of a conflict is to read again and write with the revision just read: 9 is
        // accepted and becomes 10.
        QCOMPARE(read->revision, 9);
        QCOMPARE(outcome(runTask(m_client->settings(m_session, values, read->revision))), QStringLiteral("ok"));
        QCOMPARE(m_fake->settingsRevision(), 10);
    }

    void expiredTokenIsHttp401()
    {
        m_fake->expireAccessTokens();
        // The client hands the 401 back as it is and does not refresh the token; refreshing
        // belongs to CalendarIdentityStore. The POST behaves like the GET and does not turn the
        // 401 into a connection error.
        QCOMPARE(run(QStringLiteral("settings read")), text(CalendarIdentityError::httpStatus(401)));
        QCOMPARE(run(QStringLiteral("confirm")), text(CalendarIdentityError::httpStatus(401)));
    }

    void confirmation_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        const QString ok = QStringLiteral("ok");
        const QString connection = text(CalendarIdentityError::connection);
        // An empty key leaves the fake's document unchanged, which proves that the document the
        // other rows alter is accepted to begin with.
        QTest::newRow("as served") << QString() << QJsonValue() << ok;
        QTest::newRow("without fraction") << "confirmed_at" << QJsonValue("2026-12-17T04:35:14Z") << ok;
        // 06:35:14.5 at +02:00 is 04:35:14.5 in UTC. Both a fraction and an offset are allowed,
        // but the offset needs its colon and a time without a zone is refused.
        QTest::newRow("with an offset") << "confirmed_at" << QJsonValue("2026-12-17T06:35:14.5+02:00") << ok;
        QTest::newRow("date only") << "confirmed_at" << QJsonValue("2026-12-17") << connection;
        QTest::newRow("no zone") << "confirmed_at" << QJsonValue("2026-12-17T04:35:14") << connection;
        QTest::newRow("offset without colon") << "confirmed_at" << QJsonValue("2026-12-17T04:35:14+0200") << connection;
        // The text has the right shape, but February 2026 has 28 days, so checking the pattern
        // alone would not be enough.
        QTest::newRow("no such day") << "confirmed_at" << QJsonValue("2026-02-30T04:35:14Z") << connection;
        QTest::newRow("another schema") << "schema" << QJsonValue("quorlen.account-connection.v2") << connection;
        QTest::newRow("another service") << "service" << QJsonValue("mail") << connection;
        // A value of the wrong type fails as "decoding", before its content is judged; a string
        // with an unacceptable date is a connection error.
        QTest::newRow("date as a number") << "confirmed_at" << QJsonValue(1797480000) << QStringLiteral("decoding");
        QTest::newRow("key missing") << "manage_url" << QJsonValue(QJsonValue::Undefined) << QStringLiteral("decoding");
    }

    void confirmation()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        QJsonObject document = m_fake->connectionDocument();
        // Undefined marks a key to be removed. It is not the same as QJsonValue(), which is a JSON
        // null and would be inserted as one.
        if (value.isUndefined() && !key.isEmpty())
            document.remove(key);
        else if (!key.isEmpty())
            document.insert(key, value);
        m_fake->setConnection(document);
        QCOMPARE(run(QStringLiteral("confirm")), expected);
    }

    void confirmationNeedsTheAccountPageExactly()
    {
        const QString page = m_fake->service().productAccountPage.toString();
        // The account page is compared as exact text. A further slash, another letter case or a
        // query is enough to refuse the confirmation, even where a URL comparison might call two
        // addresses equal.
        for (const QString &other : {page + QLatin1Char('/'), page.toUpper(), page + QStringLiteral("?x=1")}) {
            QJsonObject document = m_fake->connectionDocument();
            document.insert(QStringLiteral("manage_url"), other);
            m_fake->setConnection(document);
            QCOMPARE(run(QStringLiteral("confirm")), text(CalendarIdentityError::connection));
        }
    }
};

// Uses QCoreApplication, so no display is needed while the event loop still serves the sockets.
// The .moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(IdentityDocumentsTest)
#include "tst_identity_documents.moc"
