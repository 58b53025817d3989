/*
 * Checks the store's sign-in and sign-out, from the browser page to the stored session, and the
 * reply object that carries the browser's result. A sign-in test starts store.signIn() in a
 * Started, answers, cancels or fails the page through the fixture's browser, and waits for the
 * task to end. Where something has to happen while the page is open, the test first waits for the
 * browser to be pending. The checks then compare the store's session, the stored copy and the
 * requests that the fake service recorded. The sign-out tests also look at which tokens were
 * revoked and at what is reported when the keychain or the service refuses.
 */
#include "StoreFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// The tests compare whole messages, so a change of wording in the store has to be made here too.
// The second text holds a typographic apostrophe, which a plain one would not match.
const QString identityText = QStringLiteral("Quorlen did not return a verified account. Try signing in again.");
const QString storageText = QStringLiteral("The account could not be saved in this device’s Keychain. Retry while unlocked.");

// Reads the token field from each form sent to the revocation path, in order of arrival, so that a
// test can check the order as well as the tokens.
QList<QString> revokedTokens(const FakeAccountService &fake)
{
    QList<QString> tokens;
    for (const auto &request : fake.requestsTo(FakeAccountService::kRevokePath))
        tokens.append(FakeAccountService::formField(request.body, QStringLiteral("token")));
    return tokens;
}

} // namespace

class IdentityStoreSignInTest : public QObject
{
    Q_OBJECT

private slots:
    void signInStoresTheSession()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make();
        QList<std::optional<QString>> told;
        store.configureWeatherAccess([](CalendarWeatherCredential,
                                        QString) -> QCoro::Task<std::optional<WeatherAccessFailure>> { co_return std::nullopt; },
                                     [&told](const std::optional<QString> &subject) { told.append(subject); });

        Started<void> signIn(store.signIn());
        QVERIFY(store.busy());
        QVERIFY(f.answerBrowser());
        QTRY_VERIFY(signIn.done);

        QVERIFY(store.signedIn());
        QVERIFY(!store.busy());
        QVERIFY(!store.error());
        QCOMPARE(store.accountLabel(), QStringLiteral("ada@example.org"));
        QCOMPARE(f.stored(), store.session());
        // Registering reports the current account at once, which gives the nullopt, and the
        // sign-in then adds the subject. A repeated report would make the list longer and fail
        // here.
        QCOMPARE(told, (QList<std::optional<QString>>{std::nullopt, f.fake.account().sub}));
        QVERIFY(!QUrlQuery(f.browser->openedPages().last()).hasQueryItem(QStringLiteral("prompt")));
    }

    void switchingAccountsAsksForALogin()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make();
        // With true the page address carries prompt=login, which asks the provider for a new login
        // even if the browser still has a session there.
        Started<void> signIn(store.signIn(true));
        QVERIFY(f.answerBrowser());
        QTRY_VERIFY(signIn.done);
        QCOMPARE(QUrlQuery(f.browser->openedPages().last()).queryItemValue(QStringLiteral("prompt")), QStringLiteral("login"));
        QVERIFY(store.signedIn());
    }

    void secondSignInWhileBusyDoesNothing()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make();
        Started<void> first(store.signIn());
        Started<void> second(store.signIn());
        // The second call returns at once instead of queuing behind the first. The single page and
        // single discovery request below show that it started nothing.
        QVERIFY(second.done);
        QVERIFY(f.answerBrowser());
        QTRY_VERIFY(first.done);
        QCOMPARE(f.browser->openedPages().size(), 1);
        QCOMPARE(f.fake.requestsTo(FakeAccountService::kDiscoveryPath).size(), 1);
        QVERIFY(store.signedIn());
    }

    void browserEndsWithoutASession_data()
    {
        // The ending picks the branch taken in the test and text is the error expected from it.
        // Cancelling in the browser or in the app is no error, so those two rows expect an empty
        // text.
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("text");
        QTest::newRow("closed by the user") << "closed" << QString();
        QTest::newRow("Cancel sign-in") << "cancelled in the app" << QString();
        QTest::newRow("browser cannot open") << "no browser" << identityText;
        QTest::newRow("callback with an error item") << "error item" << identityText;
        QTest::newRow("callback with another state") << "other state" << identityText;
    }

    void browserEndsWithoutASession()
    {
        QFETCH(QString, ending);
        QFETCH(QString, text);
        StoreFixture f;
        // The store starts with a session, so the test can show that an attempt that comes to
        // nothing leaves the earlier one in place.
        const CalendarOIDC::Session previous = f.session();
        CalendarIdentityStore &store = f.make(previous);
        if (ending == QLatin1String("no browser"))
            f.browser->setBrowserOpens(false);

        Started<void> signIn(store.signIn());
        if (ending == QLatin1String("closed")) {
            QTRY_VERIFY(f.browser->pending());
            f.browser->cancel();
        } else if (ending == QLatin1String("cancelled in the app")) {
            QTRY_VERIFY(f.browser->pending());
            QVERIFY(store.awaitingBrowser());
            // This cancels through the store, while the branch above ends the page in the browser.
            // Both have to finish the waiting sign-in task.
            store.cancelSignIn();
        } else if (ending != QLatin1String("no browser")) {
            // The page has to be open first, because the callback is built from the state found in
            // its address.
            QTRY_VERIFY(f.browser->pending());
            const QUrlQuery sent(f.browser->openedPages().last());
            QUrl callback = f.fake.service().callback;
            QUrlQuery back;
            if (ending == QLatin1String("error item"))
                back.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
            else
                back.addQueryItem(QStringLiteral("code"), QStringLiteral("code-1"));
            // The error row sends back the right state, so its error item alone makes it fail. The
            // other state row carries a code and no error, so the state alone makes it fail.
            back.addQueryItem(QStringLiteral("state"),
                              ending == QLatin1String("other state") ? QStringLiteral("another")
                                                                     : sent.queryItemValue(QStringLiteral("state")));
            callback.setQuery(back);
            QVERIFY(f.browser->deliverCallback(callback));
        }
        QTRY_VERIFY(signIn.done);

        QCOMPARE(store.errorText(), text);
        QVERIFY(!store.busy());
        QCOMPARE(store.session(), std::optional(previous));
        // None of these endings may get as far as exchanging a code for tokens.
        QCOMPARE(f.tokenRequests(), 0);
    }

    void keychainRefusingTheSessionStopsTheSignIn()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make();
        // Counts reads of the local preferences, to show that no settings work begins for a
        // session that could not be saved.
        int reads = 0;
        store.configure(
            [&reads] {
                ++reads;
                return CalendarPortablePreferences{};
            },
            [](const CalendarPortablePreferences &) { return std::optional<CalendarPreferencesError>(); });
        f.keychain.setRefusing(true);

        Started<void> signIn(store.signIn());
        QVERIFY(f.answerBrowser());
        QTRY_VERIFY(signIn.done);
        QCOMPARE(store.errorText(), storageText);
        QVERIFY(!store.signedIn());
        QVERIFY(!store.busy());
        QCOMPARE(reads, 0);
        QCOMPARE(f.requestsTo(f.fake.service().settingsURL), 0);
    }

    void signOutWhileTheBrowserIsOpenDropsTheLaterSession()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make(f.session());
        Started<void> signIn(store.signIn(true));
        QTRY_VERIFY(f.browser->pending());

        runTask(store.signOut());
        // Sign-out ends the busy state at once, although the sign-in task is still waiting for its
        // callback. Delivering that callback afterwards lets the task finish.
        QVERIFY(!store.busy());
        QVERIFY(f.browser->deliverCallback(f.fake.authorize(f.browser->openedPages().last())));
        QTRY_VERIFY(signIn.done);

        // The code is still exchanged, but the session that comes back is dropped.
        QCOMPARE(f.tokenRequests(), 1);
        QVERIFY(!store.signedIn());
        QVERIFY(!f.stored());
        QVERIFY(!store.error());
        QVERIFY(!store.busy());
    }

    void expiryOfTheOlderSessionDoesNotUndoTheSignIn()
    {
        StoreFixture f;
        // The store has to find this session due for a refresh, so that authorized() below goes to
        // the token endpoint and meets the scripted 401.
        const CalendarOIDC::Session older = f.session(10);
        // Puts the older session into storage as well, so that the later comparison with stored()
        // shows it was replaced there too.
        runTask(f.access->save(older));
        CalendarIdentityStore &store = f.make(older);

        Started<void> signIn(store.signIn());
        QTRY_VERIFY(f.browser->pending());
        // Meanwhile something asks for a token; the service refuses the old refresh token.
        f.fake.script(FakeAccountService::kTokenPath, {FakeAccountService::status(401)});
        const auto refused = runTask(store.authorized());
        QVERIFY(!refused.ok());
        QVERIFY(!store.signedIn());
        // The sign-in is still waiting for the browser, and losing the older session must not end
        // it.
        QVERIFY(store.busy());

        QVERIFY(f.browser->deliverCallback(f.fake.authorize(f.browser->openedPages().last())));
        QTRY_VERIFY(signIn.done);
        QVERIFY(store.signedIn());
        QVERIFY(store.session() != std::optional(older));
        QVERIFY(!store.busy());
        QVERIFY(!store.error());
        // Polled rather than compared once, which allows the write to storage to land after the
        // sign-in task has ended.
        QTRY_COMPARE(f.stored(), store.session());
        // The new session serves requests: no stale refresh is joined.
        QCOMPARE(runTask(store.authorized()).ok(), true);
    }

    void signOutRevokesBothTokens()
    {
        StoreFixture f;
        const CalendarOIDC::Session leaving = f.session();
        // Without a stored copy to begin with, the check that nothing is stored afterwards would
        // pass even if sign-out deleted nothing.
        runTask(f.access->save(leaving));
        CalendarIdentityStore &store = f.make(leaving);
        QList<std::optional<QString>> told;
        store.configureWeatherAccess([](CalendarWeatherCredential,
                                        QString) -> QCoro::Task<std::optional<WeatherAccessFailure>> { co_return std::nullopt; },
                                     [&told](const std::optional<QString> &subject) { told.append(subject); });

        runTask(store.signOut());
        QVERIFY(!store.signedIn());
        QVERIFY(!store.busy());
        QVERIFY(!store.error());
        QVERIFY(!f.stored());
        // The order counts: the refresh token is revoked first, then the access token.
        QCOMPARE(revokedTokens(f.fake), (QList<QString>{leaving.refreshToken, leaving.accessToken}));
        QVERIFY(!f.fake.refreshTokenLive(leaving.refreshToken));
        QCOMPARE(told.last(), std::nullopt);
    }

    void signOutOfflineStillSignsOut()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make(f.session());
        f.fake.script(FakeAccountService::kRevokePath, {FakeAccountService::status(503)});
        // The delay opens a window in which sign-out has begun and the service has not yet
        // answered, which the two checks after the start need.
        f.fake.delay(FakeAccountService::kRevokePath, 50);

        Started<void> signOut(store.signOut());
        // The account state is gone before the service answers.
        QVERIFY(!store.signedIn());
        // Busy lasts until the revocation has been answered, longer than the session itself.
        QVERIFY(store.busy());
        QTRY_VERIFY(signOut.done);
        QVERIFY(!store.busy());
        QCOMPARE(store.errorText(),
                 QStringLiteral("Signed out of this app. Its previous server session could not be revoked "
                                "and remains valid until expiry or central revocation."));
    }

    void keychainRefusingTheDeletionKeepsTheSession()
    {
        StoreFixture f;
        const CalendarOIDC::Session kept = f.session();
        CalendarIdentityStore &store = f.make(kept);
        f.keychain.setRefusing(true);

        runTask(store.signOut());
        QCOMPARE(store.session(), std::optional(kept));
        QCOMPARE(store.errorText(), storageText);
        QVERIFY(!store.busy());
        QVERIFY(!store.aiAccess());
        // The session is kept, so its tokens must go on working. This shows that sign-out deletes
        // the stored session before it revokes, and stops when the deletion is refused.
        QCOMPARE(revokedTokens(f.fake).size(), 0);
    }

    void signOutWhileSignedOutChangesNothing()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make();
        // The spy also catches a flag that is set and cleared again before the check: that would
        // count 2, while busy() alone would show false both times.
        QSignalSpy busy(&store, &CalendarIdentityStore::busyChanged);
        runTask(store.signOut());
        QCOMPARE(busy.count(), 0);
        QCOMPARE(f.removals, 0);
    }

    // A reply may be completed twice, here with an address and then as closed. The first
    // completion wins: the finish function runs once and the result keeps the first address.
    void replyFinishesOnce()
    {
        int finishes = 0;
        auto reply = CalendarIdentityBrowserReply::make([&finishes] { ++finishes; });
        const CalendarIdentityBrowserReply::Completion completion = reply->completionHandler();
        completion(QUrl(QStringLiteral("org.brisvane.calendar.macos:/callback?code=a")), false);
        completion(std::nullopt, true);
        QTRY_COMPARE(finishes, 1);
        // A second finish could still be queued when the count reaches 1, so the event loop runs a
        // little longer before the final check.
        QTest::qWait(10);
        QCOMPARE(finishes, 1);
        // The lambda takes the reply as a parameter and captures nothing. Parameters are kept in
        // the coroutine frame, whereas captures live in the lambda object and would be lost if
        // that went away before the coroutine resumed.
        const auto outcome =
            runTask([](std::shared_ptr<CalendarIdentityBrowserReply> r) -> QCoro::Task<CalendarIdentityBrowserReply::Outcome> {
                CalendarIdentityBrowserReply::Outcome got = co_await r->result();
                co_return got;
            }(reply));
        QCOMPARE(outcome.value().query(), QStringLiteral("code=a"));
    }

    void replyTellsClosedFromFailed_data()
    {
        // With no address given, the flag passed to the completion decides the error: true gives a
        // cancellation, false the identity error.
        QTest::addColumn<bool>("closedByUser");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("closed") << true << true;
        QTest::newRow("failed") << false << false;
    }

    void replyTellsClosedFromFailed()
    {
        QFETCH(bool, closedByUser);
        QFETCH(bool, cancelled);
        // No finish function is given here, and completing the reply has to work without one.
        auto reply = CalendarIdentityBrowserReply::make({});
        reply->completionHandler()(std::nullopt, closedByUser);
        const auto outcome =
            runTask([](std::shared_ptr<CalendarIdentityBrowserReply> r) -> QCoro::Task<CalendarIdentityBrowserReply::Outcome> {
                CalendarIdentityBrowserReply::Outcome got = co_await r->result();
                co_return got;
            }(reply));
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error() == CalendarAccountFailure::cancellation(), cancelled);
        if (!cancelled)
            QCOMPARE(outcome.error(), CalendarAccountFailure::of(CalendarIdentityError::identity));
    }
};

QTEST_GUILESS_MAIN(IdentityStoreSignInTest)
#include "tst_identity_store_sign_in.moc"
