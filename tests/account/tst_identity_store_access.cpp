/*
 * Tests how CalendarIdentityStore hands out an authorized session: when it refreshes the token,
 * how callers share a refresh, and what is left in memory and in the keychain when a refresh fails
 * or is overtaken by a sign-out. Each test that needs a store builds its own StoreFixture, whose
 * fake service counts token requests and whose keychain can be told to refuse. runTask() waits for
 * a result, while Started lets a call run on so that a second one can overlap it. The last tests
 * cover error texts, configuring while signed out and restoring a stored session.
 */
#include "StoreFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

using Outcome = CalendarIdentityStore::Outcome<CalendarOIDC::Session>;

// Reduces an outcome to one text for QCOMPARE. Account errors keep their own message, so tests
// compare with CalendarIdentityError messages, while the other kinds become fixed words and lose
// their detail.
QString describe(const Outcome &outcome)
{
    if (outcome)
        return QStringLiteral("ok");
    const CalendarAccountFailure &failure = outcome.error();
    switch (failure.kind) {
    case CalendarAccountFailure::Kind::account: return failure.error.message();
    case CalendarAccountFailure::Kind::cancelled: return QStringLiteral("cancelled");
    case CalendarAccountFailure::Kind::transport: return QStringLiteral("transport");
    case CalendarAccountFailure::Kind::decoding: return QStringLiteral("decoding");
    }
    // Reached only if the kind holds none of the values above. The switch has no default, so
    // compilers that check enum switches can point out a newly added kind.
    return {};
}

} // namespace

class IdentityStoreAccessTest : public QObject
{
    Q_OBJECT

private slots:
    void tokenLifeDecidesRefresh_data()
    {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("refreshes");
        // The limit lies between these two rows: with 61 seconds left the token is used as it is,
        // with 60 or fewer it is refreshed first. Forcing skips the check.
        QTest::newRow("61 s left") << qint64(61) << false << 0;
        QTest::newRow("exactly 60 s left") << qint64(60) << false << 1;
        QTest::newRow("already expired") << qint64(-5) << false << 1;
        QTest::newRow("hours left, forced") << qint64(7200) << true << 1;
    }

    void tokenLifeDecidesRefresh()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(bool, force);
        QFETCH(int, refreshes);
        StoreFixture f;
        // With a running clock, one second passing before the call would turn 61 seconds into 60
        // and cause a refresh that the first row forbids.
        f.clockFixed = true;
        const CalendarOIDC::Session start = f.session(secondsLeft);
        CalendarIdentityStore &store = f.make(start);

        const Outcome got = runTask(store.authorized(force));
        QCOMPARE(describe(got), QStringLiteral("ok"));
        QCOMPARE(f.tokenRequests(), refreshes);
        // The access token must change exactly when a refresh is expected, so an unwanted refresh
        // and a refresh that hands back the old token both fail.
        QCOMPARE(got->accessToken == start.accessToken, refreshes == 0);
        if (refreshes) {
            QCOMPARE(store.session(), std::optional(got.value()));
            // The refreshed session is in the keychain before anyone uses it.
            QCOMPARE(f.stored(), std::optional(got.value()));
        }
    }

    void twoCallersShareOneRefresh()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make(f.session(10));
        // The session has 10 seconds left, so both calls need a refresh. The delay holds the first
        // answer back long enough for the second call to arrive while the refresh is still
        // running.
        f.fake.delay(FakeAccountService::kTokenPath, 100);

        Started<Outcome> first(store.authorized());
        Started<Outcome> second(store.authorized());
        QTRY_VERIFY(first.done && second.done);
        QCOMPARE(describe(*first.out), QStringLiteral("ok"));
        QCOMPARE(describe(*second.out), QStringLiteral("ok"));
        QCOMPARE(f.tokenRequests(), 1);
        QCOMPARE(first.out->value(), second.out->value());

        // The task is gone once answered: a forced call asks again.
        QCOMPARE(describe(runTask(store.authorized(true))), QStringLiteral("ok"));
        QCOMPARE(f.tokenRequests(), 2);
    }

    void refusedRefreshEndsTheSession_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("400") << 400;
    }

    void refusedRefreshEndsTheSession()
    {
        QFETCH(int, status);
        StoreFixture f;
        const CalendarOIDC::Session start = f.session(10);
        // Saved first so that the empty keychain at the end proves a removal; otherwise it might
        // never have held anything.
        runTask(f.access->save(start));
        CalendarIdentityStore &store = f.make(start);
        QList<std::optional<QString>> told;
        store.configureWeatherAccess([](CalendarWeatherCredential,
                                        QString) -> QCoro::Task<std::optional<WeatherAccessFailure>> { co_return std::nullopt; },
                                     [&told](const std::optional<QString> &subject) { told.append(subject); });
        f.fake.script(FakeAccountService::kTokenPath, {FakeAccountService::status(status)});
        f.fake.delay(FakeAccountService::kTokenPath, 50);
        QSignalSpy busy(&store, &CalendarIdentityStore::busyChanged);

        Started<Outcome> first(store.authorized());
        Started<Outcome> second(store.authorized());
        QTRY_VERIFY(first.done && second.done);

        const QString signedOut = CalendarIdentityError::signedOut.message();
        QCOMPARE(describe(*first.out), signedOut);
        QCOMPARE(describe(*second.out), signedOut);
        QVERIFY(!store.signedIn());
        QCOMPARE(store.errorText(), QStringLiteral("Your Quorlen session expired. Sign in again to reconnect."));
        // The refresh runs in the background: the busy signal must not fire, even though the
        // session ends.
        QCOMPARE(busy.count(), 0);
        // The listener hears of the signed-in subject first and then of nobody, once each,
        // although two callers saw the refusal.
        QCOMPARE(told, (QList<std::optional<QString>>{start.user.sub, std::nullopt}));
        // Waits with QTRY_VERIFY because the keychain entry may be removed only after both callers
        // have their answer.
        QTRY_VERIFY(!f.stored());
        QCOMPARE(f.tokenRequests(), 1);
    }

    void otherRefreshFailureKeepsTheSession()
    {
        StoreFixture f;
        const CalendarOIDC::Session start = f.session(10);
        CalendarIdentityStore &store = f.make(start);
        // One scripted answer covers one request, so the second call below gets the fake's normal
        // reply. Unlike 400 and 401, a 500 leaves the session in place and sets no error on the
        // store.
        f.fake.script(FakeAccountService::kTokenPath, {FakeAccountService::status(500)});

        QCOMPARE(describe(runTask(store.authorized())), CalendarIdentityError::httpStatus(500).message());
        QCOMPARE(store.session(), std::optional(start));
        QVERIFY(!store.error());
        // The next call starts a new refresh.
        QCOMPARE(describe(runTask(store.authorized())), QStringLiteral("ok"));
        QCOMPARE(f.tokenRequests(), 2);
    }

    void signOutDuringRefreshAppliesNothing()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make(f.session(10));
        f.fake.delay(FakeAccountService::kTokenPath, 150);

        Started<Outcome> waiting(store.authorized());
        // Signing out only makes sense here once the refresh request has reached the fake;
        // earlier, there would be nothing in flight to discard.
        QTRY_COMPARE(f.tokenRequests(), 1);
        runTask(store.signOut());
        QTRY_VERIFY(waiting.done);
        QVERIFY(!waiting.out->ok());
        // The token answer is held for 150 ms, so 200 ms more gives it time to arrive late. Only
        // then do the checks show that it neither signs the user in again nor writes to the
        // keychain.
        QTest::qWait(200);
        QVERIFY(!store.signedIn());
        QVERIFY(!f.stored());
    }

    void refreshedSessionWaitsForTheKeychain()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make(f.session(10));
        f.keychain.setRefusing(true);

        const QString storage = CalendarIdentityError::storage.message();
        // The refresh itself succeeds and only the save fails. The caller gets the storage error,
        // but the store keeps the new session in memory.
        QCOMPARE(describe(runTask(store.authorized())), storage);
        QVERIFY(store.session()->accessToken.startsWith(QStringLiteral("at")));
        const CalendarOIDC::Session refreshed = *store.session();
        QCOMPARE(f.tokenRequests(), 1);

        // Every later call writes first and sends nothing while the keychain refuses.
        QCOMPARE(describe(runTask(store.authorized(true))), storage);
        QCOMPARE(f.tokenRequests(), 1);

        f.keychain.setRefusing(false);
        QCOMPARE(describe(runTask(store.authorized())), QStringLiteral("ok"));
        // No second token request was made, so what is now stored must be the session from the
        // first refresh, written once the keychain accepts it again.
        QCOMPARE(f.stored(), std::optional(refreshed));
        QCOMPARE(f.tokenRequests(), 1);
    }

    void signedOutAsksNothing()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make();
        QCOMPARE(describe(runTask(store.authorized(true))), CalendarIdentityError::signedOut.message());
        QCOMPARE(f.fake.requests().size(), 0);
    }

    void safeTexts_data()
    {
        // An index into the array in safeTexts(), so the order there and the numbers here must
        // change together.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("text");
        QTest::newRow("transport") << 0 << "Quorlen could not complete this request. Check your connection and try again.";
        QTest::newRow("cancelled") << 1 << "Quorlen could not complete this request. Check your connection and try again.";
        QTest::newRow("conflict") << 2 << "Account settings are changing elsewhere. Synchronization will retry.";
        QTest::newRow("http") << 3 << "Quorlen could not complete this request (HTTP 503).";
    }

    void safeTexts()
    {
        QFETCH(int, which);
        QFETCH(QString, text);
        const CalendarAccountFailure failures[] = {
            CalendarAccountFailure::transportFailure(QStringLiteral("Connection refused")),
            CalendarAccountFailure::cancellation(),
            CalendarAccountFailure::of(CalendarIdentityError::conflict),
            CalendarAccountFailure::of(CalendarIdentityError::httpStatus(503)),
        };
        QCOMPARE(CalendarIdentityStore::safe(failures[which]), text);
    }

    void configureWhileSignedOutLoadsNothing()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make();
        int reads = 0;
        store.configure(
            [&reads] {
                ++reads;
                return CalendarPortablePreferences{};
            },
            [](const CalendarPortablePreferences &) { return std::optional<CalendarPreferencesError>(); });
        // The reader callback is not run because there is no account to compare the local
        // preferences with, and so neither an error nor a sync time is set.
        QCOMPARE(reads, 0);
        QVERIFY(!store.error());
        QVERIFY(!store.lastSuccessfulSync());
    }

    void storedSessionArrivesWithoutWaiting()
    {
        StoreFixture f;
        const CalendarOIDC::Session kept = f.session();
        runTask(f.access->save(kept));
        CalendarIdentityStore &store = f.make();
        QSignalSpy session(&store, &CalendarIdentityStore::sessionChanged);

        Started<void> restoring(store.restoreSession());
        QTRY_VERIFY(restoring.done);
        // The session comes from the keychain alone: one change signal and no request to the
        // service. An expired token would be noticed later, by authorized().
        QCOMPARE(store.session(), std::optional(kept));
        QCOMPARE(store.accountLabel(), QStringLiteral("ada@example.org"));
        QCOMPARE(session.count(), 1);
        QCOMPARE(f.fake.requests().size(), 0);
    }
};

QTEST_GUILESS_MAIN(IdentityStoreAccessTest)
#include "tst_identity_store_access.moc"
