/*
 * Checks how the store fetches, changes and hands on an account's weather access. A WeatherModel
 * registers two callbacks with a store or a link: one hears which account is signed in, the other
 * receives a credential and can be held open. Tests start refreshes or writes, let the fake
 * service delay or refuse some requests, and then compare what was sent with what reached the
 * model. This brings out which calls share a read, how refused tokens and revision conflicts are
 * handled, and what sign-out does to a refresh under way. The last test puts two links on one
 * store, as two windows would have.
 */
#include "StoreFixture.h"

#include "account/CalendarIdentityLink.h"

#include <QCoro/QCoroTimer>
#include <QJsonObject>
#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

using Failure = std::optional<WeatherAccessFailure>;

// A weather model as the store sees it: what it was told and given. Applying can be held
// open until the test releases it.
struct WeatherModel
{
    // Reports of the signed-in account in the order they came; nullopt stands for signed out.
    QList<std::optional<QString>> accounts;
    QList<std::pair<CalendarWeatherCredential, QString>> applied;
    bool hold = false;
    // Raised before the hold, so it tells that a delivery has begun, while applied grows when the
    // delivery ends.
    int entered = 0;

    // A static coroutine that gets the model as a pointer. The credential and subject are
    // parameters held by value, so they live in the coroutine frame while a delivery waits.
    static QCoro::Task<Failure> take(WeatherModel *self, CalendarWeatherCredential credential, QString subject)
    {
        ++self->entered;
        // Looks again every 5 ms without blocking, so the event loop can go on serving the fake
        // service and the waits of the test.
        while (self->hold)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        self->applied.append({std::move(credential), std::move(subject)});
        co_return std::nullopt;
    }

    // Both callbacks capture this, so the model has to stay at its address for as long as they may
    // be called.
    void registerWith(WeatherAccountAccess &access)
    {
        access.configureWeatherAccess([this](CalendarWeatherCredential credential,
                                             QString subject) { return take(this, std::move(credential), std::move(subject)); },
                                      [this](const std::optional<QString> &subject) { accounts.append(subject); });
    }
};

// The password is the same in each document made here, so the tests tell one access from another
// by its endpoint.
QJsonObject access(const char *endpoint) { return {{"endpoint", QLatin1String(endpoint)}, {"password", "pw-1"}}; }

// Turns a result into text, so that one QCOMPARE covers success and failure and prints a readable
// difference. An identity error gives its own message.
QString describe(const Failure &failure)
{
    if (!failure)
        return QStringLiteral("ok");
    switch (failure->kind) {
    case WeatherAccessFailure::Kind::identity: return failure->identity.message();
    case WeatherAccessFailure::Kind::cancelled: return QStringLiteral("cancelled");
    case WeatherAccessFailure::Kind::other: return QStringLiteral("other");
    }
    // The switch has no default, so a compiler can point out a kind that is added and not handled.
    // This return serves a value outside the cases.
    return {};
}

} // namespace

class IdentityStoreWeatherTest : public QObject
{
    Q_OBJECT

private slots:
    void registeringTellsTheAccount()
    {
        StoreFixture f;
        CalendarIdentityStore &signedOut = f.make();
        WeatherModel none;
        none.registerWith(signedOut);
        // The account is reported on registering, without waiting for a change, and exactly once.
        QCOMPARE(none.accounts, (QList<std::optional<QString>>{std::nullopt}));

        CalendarIdentityStore &signedIn = f.make(f.session());
        WeatherModel some;
        some.registerWith(signedIn);
        QCOMPARE(some.accounts, (QList<std::optional<QString>>{f.fake.account().sub}));
    }

    void refreshWhileSignedOutSendsNothing()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make();
        WeatherModel model;
        model.registerWith(store);
        // For a refresh, being signed out is no failure: there is nothing to fetch and the result
        // is ok. A write in the same state is refused, as settingWhileSignedOutIsRefused shows.
        QCOMPARE(describe(runTask(store.fetchWeatherAccess())), QStringLiteral("ok"));
        QCOMPARE(f.fake.requests().size(), 0);
    }

    void concurrentRefreshesShareOneRead()
    {
        StoreFixture f;
        f.fake.setWeatherCredential(3, access("https://weather.example.org"));
        CalendarIdentityStore &store = f.make(f.session());
        WeatherModel model;
        model.registerWith(store);
        // The delay keeps the first read open while the second call is made, so that there is a
        // read to join.
        f.fake.delay(f.fake.service().weatherCredentialURL.path().toUtf8(), 50);

        Started<Failure> first(store.fetchWeatherAccess());
        Started<Failure> second(store.fetchWeatherAccess());
        QTRY_VERIFY(first.done && second.done);
        QCOMPARE(describe(*first.out), QStringLiteral("ok"));
        QCOMPARE(describe(*second.out), QStringLiteral("ok"));
        QCOMPARE(f.requestsTo(f.fake.service().weatherCredentialURL), 1);
        // The read is shared but the delivery is not: each of the two calls applies the result,
        // which gives one request and two entries.
        QCOMPARE(model.applied.size(), 2);
        QCOMPARE(model.applied[0].first.revision, 3);
        QCOMPARE(model.applied[1].second, f.fake.account().sub);
    }

    void finishedRefreshClearsOnlyItsOwnTask()
    {
        StoreFixture f;
        f.fake.setWeatherCredential(1, access("https://weather.example.org"));
        CalendarIdentityStore &store = f.make(f.session());
        WeatherModel model;
        model.registerWith(store);
        const QByteArray path = f.fake.service().weatherCredentialURL.path().toUtf8();

        // The first refresh's read has ended; its delivery is held open.
        model.hold = true;
        Started<Failure> first(store.fetchWeatherAccess());
        QTRY_COMPARE(model.entered, 1);
        // A second refresh starts a read of its own, still under way when the first ends.
        f.fake.delay(path, 300);
        Started<Failure> second(store.fetchWeatherAccess());
        // Two requests show that the second refresh did not join the first, whose read was already
        // over.
        QTRY_COMPARE(f.fake.requestsTo(path).size(), 2);
        // Lets the first refresh end while the second's read is still delayed. If that end also
        // cleared the second's task, the third call would find nothing to join and send a third
        // request.
        model.hold = false;
        QTRY_VERIFY(first.done);
        // So a third joins the second's read instead of sending another.
        Started<Failure> third(store.fetchWeatherAccess());
        QTRY_VERIFY(second.done && third.done);
        QCOMPARE(f.fake.requestsTo(path).size(), 2);
        QCOMPARE(describe(*third.out), QStringLiteral("ok"));
    }

    void signOutWhileARefreshWaits()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make(f.session());
        WeatherModel model;
        model.registerWith(store);
        f.fake.delay(f.fake.service().weatherCredentialURL.path().toUtf8(), 100);

        Started<Failure> waiting(store.fetchWeatherAccess());
        // The sign-out has to fall between the request and its answer, so the test waits until the
        // fake has seen the request.
        QTRY_COMPARE(f.requestsTo(f.fake.service().weatherCredentialURL), 1);
        runTask(store.signOut());
        QTRY_VERIFY(waiting.done);
        // Some failure has to come back, and the test leaves open which kind. What matters is that
        // the late credential is not applied.
        QVERIFY(waiting.out->has_value());
        QCOMPARE(model.applied.size(), 0);
        // Signed out now: a refresh sends nothing.
        QCOMPARE(describe(runTask(store.fetchWeatherAccess())), QStringLiteral("ok"));
        QCOMPARE(f.requestsTo(f.fake.service().weatherCredentialURL), 1);
    }

    void refusedTokenIsRefreshedOnce_data()
    {
        // The refusals are scripted as 401 answers, after which the fake answers normally again.
        // With 1 the repeated read succeeds and is applied; with 2 the repeat is refused too and
        // its error is the result.
        QTest::addColumn<int>("refusals");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("applied");
        QTest::newRow("401 then success") << 1 << "ok" << 1;
        QTest::newRow("401 twice") << 2 << "Quorlen could not complete this request (HTTP 401)." << 0;
    }

    void refusedTokenIsRefreshedOnce()
    {
        QFETCH(int, refusals);
        QFETCH(QString, result);
        QFETCH(int, applied);
        StoreFixture f;
        CalendarIdentityStore &store = f.make(f.session());
        WeatherModel model;
        model.registerWith(store);
        QList<FakeAccountService::Response> answers;
        for (int i = 0; i < refusals; ++i)
            answers.append(FakeAccountService::status(401));
        f.fake.script(f.fake.service().weatherCredentialURL.path().toUtf8(), answers);

        QCOMPARE(describe(runTask(store.fetchWeatherAccess())), result);
        QCOMPARE(f.requestsTo(f.fake.service().weatherCredentialURL), 2);
        // Both rows expect one token refresh and two reads: the first 401 leads to a refresh and a
        // repeat, while a second 401 leads to neither.
        QCOMPARE(f.tokenRequests(), 1);
        QCOMPARE(model.applied.size(), applied);
    }

    void settingNoAccessDeletesAtTheReadRevision()
    {
        StoreFixture f;
        f.fake.setWeatherCredential(4, access("https://weather.example.org"));
        CalendarIdentityStore &store = f.make(f.session());
        WeatherModel model;
        model.registerWith(store);

        QCOMPARE(describe(runTask(store.setWeatherAccess(std::nullopt))), QStringLiteral("ok"));
        const auto requests = f.fake.requestsTo(f.fake.service().weatherCredentialURL.path().toUtf8());
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].method, QByteArray("GET"));
        QCOMPARE(requests[1].method, QByteArray("DELETE"));
        // The write names the revision that the read before it returned, here 4, so the service
        // can refuse a write based on an outdated document.
        QVERIFY(requests[1].body.contains("\"expected_revision\":4"));
        QCOMPARE(model.applied.size(), 1);
        // The removal is delivered to the model too, as an entry without a credential.
        QVERIFY(!model.applied[0].first.credential);
    }

    void conflictingWriteDeliversTheCurrentAccessFirst()
    {
        StoreFixture f;
        // This is the access the fake really holds. The two scripted answers below use up the
        // first read and the write, and the third request gets this document.
        f.fake.setWeatherCredential(2, access("https://weather.example.org"));
        CalendarIdentityStore &store = f.make(f.session());
        WeatherModel model;
        model.registerWith(store);
        const QByteArray path = f.fake.service().weatherCredentialURL.path().toUtf8();
        // The read passes, the write meets another device's change.
        f.fake.script(
            path,
            {FakeAccountService::json(200, QJsonObject{{"schema", "quorlen.zazivizazir-credential.v1"}, {"revision", 2}}),
             FakeAccountService::status(409)});

        const Failure failure = runTask(store.setWeatherAccess(
            CalendarWeatherAccess{.endpoint = QStringLiteral("https://other.example.org"), .password = QStringLiteral("pw-2")}));
        QCOMPARE(describe(failure), QStringLiteral("Account settings are changing elsewhere. Synchronization will retry."));
        const auto requests = f.fake.requestsTo(path);
        // A read, the refused write and another read make three. The last read supplies the
        // current access that is applied, although the caller still gets the conflict as the
        // result.
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[2].method, QByteArray("GET"));
        QCOMPARE(model.applied.size(), 1);
        QCOMPARE(model.applied[0].first.credential->endpoint, QStringLiteral("https://weather.example.org"));
    }

    void conflictOnTheFirstReadIsPassedOn()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make(f.session());
        WeatherModel model;
        model.registerWith(store);
        const QByteArray path = f.fake.service().weatherCredentialURL.path().toUtf8();
        // The 409 meets the first read, before a write is tried. The store neither reads again nor
        // writes, so one request is sent.
        f.fake.script(path, {FakeAccountService::status(409)});
        QCOMPARE(describe(runTask(store.setWeatherAccess(std::nullopt))),
                 QStringLiteral("Account settings are changing elsewhere. Synchronization will retry."));
        QCOMPARE(f.fake.requestsTo(path).size(), 1);
    }

    void unusableAccessIsNeverSent()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make(f.session());
        WeatherModel model;
        model.registerWith(store);
        // The endpoint is plain http, where the accesses accepted in these tests use https. It is
        // refused after the read and before the write, so a single GET goes out.
        const Failure failure = runTask(store.setWeatherAccess(
            CalendarWeatherAccess{.endpoint = QStringLiteral("http://weather.example.org"), .password = QStringLiteral("pw")}));
        QCOMPARE(describe(failure), CalendarIdentityError::settings.message());
        const auto requests = f.fake.requestsTo(f.fake.service().weatherCredentialURL.path().toUtf8());
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("GET"));
    }

    void settingWhileSignedOutIsRefused()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make();
        WeatherModel model;
        model.registerWith(store);
        QCOMPARE(describe(runTask(store.setWeatherAccess(std::nullopt))), CalendarIdentityError::signedOut.message());
        QCOMPARE(f.fake.requests().size(), 0);
    }

    void windowsShareOneSession()
    {
        StoreFixture f;
        f.fake.setWeatherCredential(5, access("https://weather.example.org"));
        CalendarIdentityStore &store = f.make();
        // Held by pointer, so that one link can be destroyed halfway through the test, as when its
        // window closes.
        auto first = std::make_unique<CalendarIdentityLink>(store);
        auto second = std::make_unique<CalendarIdentityLink>(store);
        WeatherModel firstModel;
        WeatherModel secondModel;
        // The models register with their links and not with the store itself, so what they hear
        // below has come through a link.
        firstModel.registerWith(*first->weatherAccount());
        secondModel.registerWith(*second->weatherAccount());

        Started<void> signIn(store.signIn());
        QVERIFY(f.answerBrowser());
        QTRY_VERIFY(signIn.done);
        const QString sub = f.fake.account().sub;
        QCOMPARE(firstModel.accounts.last(), std::optional(sub));
        QCOMPARE(secondModel.accounts.last(), std::optional(sub));
        QCOMPARE(second->sessionSubject(), std::optional(sub));

        // One read serves both windows' weather.
        QVERIFY(runTask(second->refreshWeatherAccess()));
        QCOMPARE(f.requestsTo(f.fake.service().weatherCredentialURL), 1);
        QCOMPARE(firstModel.applied.size(), 1);
        QCOMPARE(secondModel.applied.size(), 1);

        // A closed window hears nothing more; the other still does.
        second.reset();
        runTask(store.signOut());
        QCOMPARE(firstModel.accounts.last(), std::nullopt);
        // The last entry is still the subject from the sign-in. A link that went on reporting
        // after its end would have added nullopt.
        QCOMPARE(secondModel.accounts.last(), std::optional(sub));
        // The one token request is the code exchange of the sign-in; a second window needs no
        // tokens of its own.
        QCOMPARE(f.tokenRequests(), 1);
    }
};

QTEST_GUILESS_MAIN(IdentityStoreWeatherTest)
#include "tst_identity_store_weather.moc"
