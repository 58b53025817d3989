// The account store against the real OpenID Connect provider: sign-in through the provider's
// pages, the first synchronisation, a refresh with rotation, a later upload and the sign-out.
// Token texts never reach a failure message: comparisons on them use QVERIFY.

#include "SyncFixture.h"
#include "account/CalendarAccountService.h"
#include "account/CalendarIdentityAccess.h"
#include "account/CalendarIdentityStore.h"
#include "account/CalendarSettingsJournal.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/keychain/InMemorySecretStore.h"
#include "platform/webauth/WebAuthSession.h"
#include "support/OidcProviderProcess.h"
#include "support/ScriptedBrowser.h"
#include "support/TaskRunner.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace brisvane;
using brisvane::testing::OidcProviderOptions;
using brisvane::testing::OidcProviderProcess;
using brisvane::testing::runTask;
using brisvane::testing::ScriptedBrowser;

namespace {

// The user's browser, played by the scripted browser walking the provider's pages.
class ScriptedWebAuthSession final : public WebAuthSession
{
public:
    // Stands in for the system's sign-in window: it walks the pages without a user and returns the
    // callback address that the store goes on with. The first step that fails is kept in
    // `failure`, since WebAuthError::failed alone does not tell where the walk stopped.
    QCoro::Task<Result<QUrl, WebAuthError>> start(QUrl authorizeUrl, QString callbackScheme) override
    {
        // A wrong callback scheme ends the sign-in here, before a page is loaded. In that case
        // `failure` stays empty and the test notices through the store's own state.
        if (callbackScheme != QLatin1String("org.brisvane.calendar.macos"))
            co_return Result<QUrl, WebAuthError>::failure(WebAuthError::failed);
        Result<QUrl, QString> walked = co_await browser.signIn(std::move(authorizeUrl));
        if (!walked) {
            failure = walked.error();
            co_return Result<QUrl, WebAuthError>::failure(WebAuthError::failed);
        }
        co_return Result<QUrl, WebAuthError>(walked.value());
    }
    // The walk runs to its end without a user, so there is nothing to cancel in this test.
    void cancel() override {}

    // Public so that the test can ask afterwards which forms were submitted.
    ScriptedBrowser browser;
    QString failure; // the step that failed, never an address
};

// What the test needs of an HTTP reply. Status stays 0 when no HTTP answer arrived, and json is
// empty when the body is not a JSON object.
struct Answer
{
    int status = 0;
    QJsonObject json;
};

} // namespace

class AccountEndToEndTest : public QObject
{
    Q_OBJECT

private:
    // The test's own connection, apart from the store's client, so that the server's state is
    // checked from outside the code under test.
    QNetworkAccessManager m_network;

    // Sends one request and waits for its answer. An empty bearer leaves out the Authorization
    // header, which is how discovery and introspection are asked.
    Answer send(const QByteArray &method, const QUrl &url, const QString &bearer, const QByteArray &body = {},
                const QByteArray &contentType = {})
    {
        // The coroutine reaches its captures through a temporary closure that lives only until the
        // end of this statement. That works because runTask returns the answer, and so has
        // finished the coroutine, before the statement ends.
        return runTask([&]() -> QCoro::Task<Answer> {
            QNetworkRequest request(url);
            // In milliseconds: after 15 seconds without progress the request is aborted and the
            // status reads 0, instead of the test hanging.
            request.setTransferTimeout(15000);
            if (!bearer.isEmpty())
                request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
            if (!contentType.isEmpty())
                request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
            QNetworkReply *reply = m_network.sendCustomRequest(request, method, body);
            co_await reply;
            // The deletion waits for the event loop, so the reply can still be read in the next
            // statement.
            reply->deleteLater();
            co_return Answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                             QJsonDocument::fromJson(reply->readAll()).object()};
        }());
    }

    // Whether the provider still takes `token`, asked without presenting it: a rotated refresh
    // token presented again would end the whole grant.
    bool live(const QUrl &introspection, const CalendarAccountService &service, const QString &token)
    {
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("token"), token);
        form.addQueryItem(QStringLiteral("client_id"), service.clientID);
        const Answer answer =
            send("POST", introspection, {}, form.query(QUrl::FullyEncoded).toUtf8(), "application/x-www-form-urlencoded");
        // A failed question must not pass for "not active", or the checks for revoked tokens would
        // succeed against a broken endpoint. The QTest macros return without a value, which a bool
        // function cannot do, so the run is aborted instead.
        if (answer.status != 200)
            qFatal("introspection answered %d", answer.status);
        return answer.json.value(QLatin1String("active")).toBool();
    }

private slots:
    // Requests go straight to the provider, whatever proxy the machine has set.
    void initTestCase() { m_network.setProxy(QNetworkProxy::NoProxy); }

    void signInSynchronizeRefreshAndSignOut()
    {
        // The account already holds settings of this app from elsewhere and a key of another client.
        CalendarPortablePreferences elsewhere = portable::preferences();
        // Both words differ from the "monday" and "default" of portable::preferences(), so finding
        // them on the device later shows that they came from the account.
        elsewhere.weekStart = QStringLiteral("sunday");
        elsewhere.fullMoonHue = QStringLiteral("golden");
        QJsonObject accountPreferences = *elsewhere.toJson();
        // A member that the app's own form does not have. It must survive both uploads below,
        // which fails if the app replaces the preferences object instead of merging into it.
        accountPreferences.insert(QStringLiteral("widgetTint"), QStringLiteral("teal"));
        const QJsonObject seeded{{CalendarPortablePreferences::kValuesKey, accountPreferences},
                                 {QStringLiteral("otherClient"), QJsonObject{{QStringLiteral("x"), 1}}}};
        OidcProviderProcess provider;
        // An hour of token life is far longer than the test, so a token refused later was rotated
        // or revoked and did not simply expire.
        QVERIFY2(provider.start(OidcProviderOptions{.accessTokenSeconds = 3600,
                                                    .site = {},
                                                    .modules = {},
                                                    .settingsValues = QJsonDocument(seeded).toJson(QJsonDocument::Compact)}),
                 qPrintable(provider.error()));
        // Built only once the provider has started, because the service's addresses derive from
        // its origin.
        const CalendarAccountService service = CalendarAccountService::local(provider.origin());

        InMemorySecretStore secrets;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The defaults live in a temporary file. They are declared before the store, which holds a
        // pointer to them, and are therefore destroyed after it.
        UserDefaults defaults(folder.filePath(QStringLiteral("standard.json")));
        // Shared by the three session callbacks and the test, which reads through it what was
        // really saved.
        auto access = std::make_shared<CalendarIdentityAccess>(secrets, service);
        auto browser = std::make_shared<ScriptedWebAuthSession>();
        syncfixture::FakeWindow window;
        // The seeded account has no year, so the device brings one that the first synchronisation
        // has to upload.
        window.device.year = portable::year({portable::era(QStringLiteral("e1"), QStringLiteral("Founding"))});
        // The store owns the timer itself; this shared part lets the test take the scheduled
        // callback and run it at once instead of waiting.
        auto timer = std::make_shared<syncfixture::ManualSyncTimer::Shared>();

        // Designated initialisers must follow the order in which Parts declares its members.
        CalendarIdentityStore::Parts parts{
            .client = std::make_unique<CalendarIdentityClient>(service),
            .defaults = &defaults,
            .storeSession = [access](CalendarOIDC::Session session) { return access->save(std::move(session)); },
            .removeSession = [access] { return access->remove(); },
            .loadSession = [access] { return access->load(); },
            .browser = browser,
            .now = {},
            .tokenClock = {},
            .secrets = nullptr,
        };
        CalendarIdentityStore store(std::move(parts));
        // Timer and window have to be in place before the sign-in, whose closing synchronisation
        // already reads and changes the window's settings.
        store.setSyncTimer(std::make_unique<syncfixture::ManualSyncTimer>(timer));
        store.configure(window.read(), window.apply());

        // Sign-in through the provider's pages; it ends with the first synchronisation.
        runTask(store.signIn());
        // Checked first because it names the page step that failed, which the store's error text
        // may not.
        QVERIFY2(browser->failure.isEmpty(), qPrintable(browser->failure));
        // Exactly one sign-in and one consent, in this order; a repeated form would show as an
        // extra entry.
        QCOMPARE(browser->browser.formsSubmitted(), (QStringList{QStringLiteral("Sign in"), QStringLiteral("Allow")}));
        QCOMPARE(store.errorText(), QString());
        QVERIFY(store.signedIn());
        QCOMPARE(store.accountLabel(), QStringLiteral("reader@example.org"));
        QCOMPARE(store.accountSubject(), QStringLiteral("harness-account-1"));
        QVERIFY(!store.busy());
        // Loaded through the access object and not taken from the store, so this compares what was
        // saved with what is in use.
        std::optional<CalendarOIDC::Session> kept = runTask(access->load());
        QVERIFY(kept);
        QVERIFY2(*kept == *store.session(), "the keychain does not hold the signed-in session");

        // The first synchronisation merged both ways and kept what another client stores.
        QVERIFY(!store.syncing());
        QCOMPARE(window.device.weekStart, QStringLiteral("sunday"));
        QCOMPARE(window.device.fullMoonHue, QStringLiteral("golden"));
        const QUrl settingsURL = service.settingsURL;
        Answer document = send("GET", settingsURL, store.session()->accessToken);
        QCOMPARE(document.status, 200);
        // The upload of the first synchronisation leaves revision 2, and the later change leaves
        // 3. The store must report the same numbers, as the checks on settings() confirm.
        QCOMPARE(document.json.value(QLatin1String("revision")).toInteger(), 2);
        QJsonObject values = document.json.value(QLatin1String("values")).toObject();
        QCOMPARE(values.value(QLatin1String("otherClient")).toObject(), (QJsonObject{{QStringLiteral("x"), 1}}));
        QJsonObject remote = values.value(CalendarPortablePreferences::kValuesKey).toObject();
        QCOMPARE(remote.value(QLatin1String("widgetTint")).toString(), QStringLiteral("teal"));
        QCOMPARE(remote.value(QLatin1String("weekStart")).toString(), QStringLiteral("sunday"));
        // The year existed only on the device, so its presence here proves the upload direction,
        // while "sunday" on the device proves the download.
        QVERIFY(remote.value(QLatin1String("year")).isObject());
        QVERIFY(store.settings());
        QCOMPARE(store.settings()->revision, 2);
        QVERIFY(store.lastSuccessfulSync());
        QVERIFY(store.personalFeeds());

        // A forced refresh rotates the refresh token: the old one is refused from then on, and
        // the keychain holds the new session.
        const CalendarOIDC::Session before = *store.session();
        CalendarIdentityStore::Outcome<CalendarOIDC::Session> refreshed = runTask(store.authorized(true));
        QVERIFY(refreshed.ok());
        QVERIFY2(refreshed.value().refreshToken != before.refreshToken, "the refresh token was not rotated");
        QVERIFY2(refreshed.value().accessToken != before.accessToken, "no new access token");
        QVERIFY2(*store.session() == refreshed.value(), "the store does not use the renewed session");
        kept = runTask(access->load());
        QVERIFY(kept);
        QVERIFY2(*kept == refreshed.value(), "the keychain still holds the older session");
        const Answer discovery =
            send("GET", QUrl(service.issuer.toString() + QStringLiteral("/.well-known/openid-configuration")), {});
        QCOMPARE(discovery.status, 200);
        const QUrl introspection(discovery.json.value(QLatin1String("introspection_endpoint")).toString());
        QVERIFY(introspection.isValid());
        // The two questions belong together: the old token must be refused while the new one is
        // still taken, which shows that the rotation did not end the grant.
        QVERIFY2(!live(introspection, service, before.refreshToken), "the old refresh token is still taken");
        QVERIFY2(live(introspection, service, refreshed.value().refreshToken), "the new refresh token is not taken");

        // A change on the device is uploaded by the next synchronisation, with the new tokens.
        window.device.showGregorianDates = !window.device.showGregorianDates;
        // The value is flipped rather than set, so it is a real change whatever the device held
        // before.
        const bool gregorian = window.device.showGregorianDates;
        store.localSettingsChanged();
        // The callback is taken out and the slot cleared before it runs, so a new callback
        // scheduled meanwhile neither replaces the running one nor gets lost. The check that
        // follows proves that the change scheduled something.
        const auto fired = std::exchange(timer->fired, nullptr);
        QVERIFY(fired);
        fired();
        // The callback returns no task to wait for, so the event loop is run until the store
        // reports that it has finished, or the macro's time limit passes.
        QTRY_VERIFY(!store.syncing());
        QCOMPARE(store.errorText(), QString());
        document = send("GET", settingsURL, store.session()->accessToken);
        QCOMPARE(document.status, 200);
        QCOMPARE(document.json.value(QLatin1String("revision")).toInteger(), 3);
        values = document.json.value(QLatin1String("values")).toObject();
        QCOMPARE(values.value(QLatin1String("otherClient")).toObject(), (QJsonObject{{QStringLiteral("x"), 1}}));
        remote = values.value(CalendarPortablePreferences::kValuesKey).toObject();
        QCOMPARE(remote.value(QLatin1String("showGregorianDates")).toBool(), gregorian);
        QCOMPARE(remote.value(QLatin1String("widgetTint")).toString(), QStringLiteral("teal"));
        QCOMPARE(store.settings()->revision, 3);

        // Sign-out revokes both tokens at the provider and leaves the journal with the latest settings.
        const CalendarOIDC::Session leaving = *store.session();
        runTask(store.signOut());
        QCOMPARE(store.errorText(), QString());
        QVERIFY(!store.signedIn());
        QVERIFY(!store.busy());
        QVERIFY(!runTask(access->load()));
        // Asks the settings service itself, so the access token is shown to be refused in use and
        // not only reported as inactive.
        QCOMPARE(send("GET", settingsURL, leaving.accessToken).status, 401);
        QVERIFY2(!live(introspection, service, leaving.refreshToken), "the refresh token was not revoked");
        QVERIFY2(!live(introspection, service, leaving.accessToken), "the access token was not revoked");
        // The journal is kept under the account's subject and outlives the sign-out. Loading can
        // succeed without finding one, hence the two separate checks that follow.
        auto journal = CalendarSettingsJournal::load(QStringLiteral("harness-account-1"), defaults);
        QVERIFY(journal.ok());
        QVERIFY(journal.value());
        QCOMPARE(journal.value()->accepted, window.device);
        QCOMPARE(journal.value()->accepted.showGregorianDates, gregorian);
    }
};

QTEST_GUILESS_MAIN(AccountEndToEndTest)
#include "tst_account_end_to_end.moc"
