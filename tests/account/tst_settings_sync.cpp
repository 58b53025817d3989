/*
 * Runs the account store's settings synchronisation against a fake account service, a fake device
 * window and a hand-fired timer, and checks what was sent, stored and shown. A typical test starts
 * the fixture, prepares the service, the device or the saved journal, then makes a configured
 * store and synchronises. A run goes through the settings first, then the connection confirmation,
 * then the personal feeds, so a failure at one step shows as missing requests at the next. The
 * service's request log carries through a whole test, so a test that counts a later run clears the
 * log first or counts both runs together.
 */
#include "SyncFixture.h"
#include "support/TaskRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The preferences are used as a QTest data column, which needs a registered metatype. The macro
// specialises a template, so it must stand at global scope with the full type name.
Q_DECLARE_METATYPE(brisvane::CalendarPortablePreferences)

using namespace brisvane;
using namespace syncfixture;
using brisvane::testing::FakeAccountService;
using brisvane::testing::runTask;

namespace {

constexpr auto kSettingsPath = "/api/accounts/settings/calendar/";
constexpr auto kFeedsPath = "/api/brisvane/feeds/me/";
constexpr auto kConnectionsPath = "/api/accounts/connections/";

// The wording is repeated here instead of being taken from the store, so a changed message fails
// these tests.
const QString kSettingsText = QStringLiteral("These account settings could not be applied. Device settings are unchanged.");
const QString kConflictText = QStringLiteral("Account settings are changing elsewhere. Synchronization will retry.");

// The encoding result is dereferenced unchecked, so pass only preferences that can be encoded. The
// deliberately invalid ones further down are given to the device and never come through here.
QJsonObject encoded(const CalendarPortablePreferences &preferences) { return *preferences.toJson(); }

QList<FakeAccountService::Request> writes(const FakeAccountService &service)
{
    QList<FakeAccountService::Request> out;
    for (const auto &request : service.requestsTo(kSettingsPath))
        if (request.method == "PUT")
            out.append(request);
    return out;
}

// Whatever reaches the settings path and is not a PUT counts as a read, including reads that were
// refused or left hanging.
qsizetype reads(const FakeAccountService &service) { return service.requestsTo(kSettingsPath).size() - writes(service).size(); }

// A body that does not parse gives an empty object, so a malformed request fails the comparison
// that follows instead of crashing the test.
QJsonObject body(const FakeAccountService::Request &request) { return QJsonDocument::fromJson(request.body).object(); }

QJsonObject sentPreferences(const FakeAccountService::Request &request)
{
    return body(request).value(QStringLiteral("values")).toObject().value(QStringLiteral("calendarPreferences")).toObject();
}

// The form's grant type is checked so that a token request of another kind is not taken for a
// refresh.
int refreshes(const FakeAccountService &service)
{
    int count = 0;
    for (const auto &request : service.requestsTo(FakeAccountService::kTokenPath))
        if (FakeAccountService::formField(request.body, QStringLiteral("grant_type")) == QStringLiteral("refresh_token"))
            ++count;
    return count;
}

CalendarPortablePreferences sundays()
{
    CalendarPortablePreferences preferences = portable::preferences();
    preferences.weekStart = QStringLiteral("sunday");
    return preferences;
}

} // namespace

// QtTest calls the private slots itself, and runs a slot ending in _data first to supply the rows
// of its namesake. There is no shared setup: a test that needs a fixture builds its own, so tests
// do not depend on their order.
class SettingsSyncTest : public QObject
{
    Q_OBJECT

private slots:
    void firstSyncMergesAndKeepsOtherClientsKeys()
    {
        SyncFixture f;
        QVERIFY(f.start());
        QJsonObject account = encoded(sundays());
        // Two account-side differences with different fates: the hue is a setting the device takes
        // over, while widgetTint is a key the preferences type does not carry and must survive the
        // upload untouched.
        account.insert(QStringLiteral("fullMoonHue"), QStringLiteral("golden"));
        account.insert(QStringLiteral("widgetTint"), QStringLiteral("teal"));
        f.service.setSettings(7,
                              QJsonObject{{QStringLiteral("calendarPreferences"), account},
                                          {QStringLiteral("otherClient"), QJsonObject{{QStringLiteral("x"), 1}}}});
        f.window.device.year = portable::year({portable::era(QStringLiteral("e1"), QStringLiteral("Founding"))});

        auto store = f.configuredStore();
        runTask(store->synchronize());

        QCOMPARE(store->errorText(), QString());
        // The account's changes reach the device; the device's year, which the account lacks,
        // reaches the account beside what other clients keep there.
        QCOMPARE(f.window.device.weekStart, QStringLiteral("sunday"));
        QCOMPARE(f.window.device.fullMoonHue, QStringLiteral("golden"));
        QCOMPARE(writes(f.service).size(), 1);
        // The write names the revision that was read, 7, which lets the service detect that
        // someone else wrote in between.
        QCOMPARE(body(writes(f.service).first()).value(QStringLiteral("expected_revision")).toInteger(), 7);
        const QJsonObject values = f.service.settingsValues();
        QCOMPARE(values.value(QStringLiteral("otherClient")).toObject().value(QStringLiteral("x")).toInt(), 1);
        const QJsonObject stored = values.value(QStringLiteral("calendarPreferences")).toObject();
        QCOMPARE(stored.value(QStringLiteral("widgetTint")).toString(), QStringLiteral("teal"));
        QCOMPARE(stored.value(QStringLiteral("weekStart")).toString(), QStringLiteral("sunday"));
        QCOMPARE(stored.value(QStringLiteral("year")).toObject().value(QStringLiteral("customEras")).toArray().size(), 1);

        QVERIFY(store->settings());
        // After the write the store must hold the service's new revision. Keeping the 7 it read
        // would make its next write conflict.
        QCOMPARE(store->settings()->revision, f.service.settingsRevision());
        QCOMPARE(store->lastSuccessfulSync(), std::optional(f.clock));
        const auto journal = f.storedJournal();
        QVERIFY(journal);
        // Accepted and pending both equal the device once a run succeeds, which means no local
        // change is still waiting to be sent.
        QCOMPARE(journal->accepted, f.window.device);
        QCOMPARE(journal->pending, f.window.device);
        QCOMPARE(journal->lastSuccessfulSync, std::optional(f.clock));
        QCOMPARE(f.service.requestsTo(kConnectionsPath).size(), 1);
        QVERIFY(store->personalFeeds());
        QVERIFY(!store->eventsFeedURL().isEmpty());

        // Once agreed, a synchronisation reads and writes nothing more, nor confirms again.
        f.service.clearRequests();
        runTask(store->synchronize());
        // One read is still needed, because that is how the store learns whether the account has
        // changed.
        QCOMPARE(reads(f.service), 1);
        QCOMPARE(writes(f.service).size(), 0);
        QCOMPARE(f.service.requestsTo(kConnectionsPath).size(), 0);
    }

    void equalValuesAreNotWritten()
    {
        SyncFixture f;
        QVERIFY(f.start());
        // The account copy is encoded from the device itself, so the comparison finds no
        // difference and revision 3 must stay as it is.
        f.service.setSettings(3, QJsonObject{{QStringLiteral("calendarPreferences"), encoded(f.window.device)}});
        auto store = f.configuredStore();
        runTask(store->synchronize());

        QCOMPARE(store->errorText(), QString());
        QCOMPARE(writes(f.service).size(), 0);
        QCOMPARE(f.service.settingsRevision(), 3);
        QVERIFY(store->settings());
        QCOMPARE(store->settings()->revision, 3);
        QCOMPARE(store->lastSuccessfulSync(), std::optional(f.clock));
        // The account's values are recorded as seen even though nothing was written, so the
        // journal does not depend on an upload to learn them.
        QCOMPARE(f.storedJournal()->remote, std::optional(f.window.device));
    }

    void aRefusedConfirmationKeepsTheSettingsAndTriesAgain()
    {
        SyncFixture f;
        QVERIFY(f.start());
        QJsonObject refused = f.service.connectionDocument();
        // Changing one field of an otherwise good document makes the store refuse the confirmation
        // although the request itself is answered.
        refused.insert(QStringLiteral("service"), QStringLiteral("mail"));
        f.service.setConnection(refused);
        f.window.device = sundays();
        auto store = f.configuredStore();
        runTask(store->synchronize());

        QCOMPARE(store->errorText(),
                 QStringLiteral("Sign-in succeeded. The connection will be confirmed when Quorlen is available."));
        // The settings were already written and accepted before the confirmation failed, and that
        // work is kept. Only the success time and the feeds are held back.
        QCOMPARE(writes(f.service).size(), 1);
        QCOMPARE(f.storedJournal()->accepted, sundays());
        QVERIFY(!store->lastSuccessfulSync());
        QCOMPARE(f.service.requestsTo(kFeedsPath).size(), 0);

        // With the empty object in place of the refused document the service's answer is accepted
        // again, so the next run can complete.
        f.service.setConnection(QJsonObject());
        runTask(store->synchronize());
        QCOMPARE(store->errorText(), QString());
        // The log was not cleared, so this is one refused confirmation plus one accepted.
        QCOMPARE(f.service.requestsTo(kConnectionsPath).size(), 2);
        QCOMPARE(store->lastSuccessfulSync(), std::optional(f.clock));
        QCOMPARE(f.service.requestsTo(kFeedsPath).size(), 1);
    }

    void conflicts_data()
    {
        QTest::addColumn<int>("conflicts");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("completed");
        // A run makes at most four attempts, each a read followed by a write. Three conflicts
        // leave the fourth write to succeed; four use up all the attempts. Both rows therefore
        // show four reads and four writes.
        QTest::newRow("three, then written") << 3 << QString() << true;
        QTest::newRow("four") << 4 << kConflictText << false;
    }

    void conflicts()
    {
        QFETCH(int, conflicts);
        QFETCH(QString, text);
        QFETCH(bool, completed);
        SyncFixture f;
        QVERIFY(f.start());
        f.window.device = sundays();
        auto store = f.configuredStore();
        f.service.conflictNextWrites(conflicts);
        // The timer's count is taken before the run and compared as a difference, so starts made
        // during setup do not matter.
        const int starts = f.timer->starts;
        runTask(store->synchronize());

        QCOMPARE(store->errorText(), text);
        QCOMPARE(writes(f.service).size(), 4);
        QCOMPARE(reads(f.service), 4);
        QCOMPARE(store->lastSuccessfulSync().has_value(), completed);
        QCOMPARE(f.service.settingsValues().contains(QStringLiteral("calendarPreferences")), completed);
        // Only a run that gave up tries again later.
        QCOMPARE(f.timer->starts - starts, completed ? 0 : 1);
        if (!completed)
            QCOMPARE(f.timer->delay, std::chrono::milliseconds(500));
    }

    void persistentConflictsBackOffAndSuccessResets()
    {
        SyncFixture f;
        QVERIFY(f.start());
        f.window.device = sundays();
        auto store = f.configuredStore();
        // Far more conflicts than the test can use: four runs of four writes take 16, so every run
        // up to the reset gives up.
        f.service.conflictNextWrites(1000);
        runTask(store->synchronize());
        QCOMPARE(f.timer->delay, std::chrono::milliseconds(500));
        // Each firing is one more run that gives up, and the wait doubles from the first 500 ms to
        // 1000, 2000 and 4000.
        for (const int expected : {1000, 2000, 4000}) {
            QVERIFY(f.fire(*store));
            QCOMPARE(store->errorText(), kConflictText);
            QCOMPARE(f.timer->delay, std::chrono::milliseconds(expected));
        }

        // Zero withdraws the conflicts still outstanding, so the next run can write.
        f.service.conflictNextWrites(0);
        const int starts = f.timer->starts;
        QVERIFY(f.fire(*store));
        QCOMPARE(store->errorText(), QString());
        QCOMPARE(f.timer->starts, starts);
        QCOMPARE(store->lastSuccessfulSync(), std::optional(f.clock));

        // The next run that gives up waits the shortest time again.
        f.service.conflictNextWrites(4);
        // The device must differ from the account again, since equal values are not written and
        // could meet no conflict. Four conflicts are exactly one run's worth. Without the reset
        // this would be the fifth unfinished run and would wait 8000 ms.
        f.window.device.showGregorianDates = true;
        store->localSettingsChanged();
        QVERIFY(f.fire(*store));
        QCOMPARE(store->errorText(), kConflictText);
        QCOMPARE(f.timer->delay, std::chrono::milliseconds(500));
    }

    void retryWaitDoublesUpToFiveMinutes_data()
    {
        QTest::addColumn<int>("unfinished");
        QTest::addColumn<qint64>("milliseconds");
        QTest::newRow("first") << 1 << qint64(500);
        QTest::newRow("second") << 2 << qint64(1000);
        // The wait is 500 ms doubled once for each unfinished run after the first: the tenth gives
        // 500 × 512 = 256,000. The eleventh would give 512,000 and is held at 300,000.
        QTest::newRow("tenth") << 10 << qint64(256'000);
        QTest::newRow("capped") << 11 << qint64(300'000);
        // Doubling 399 times would overflow 64 bits, so the limit has to take effect before the
        // multiplication gets that far.
        QTest::newRow("long after") << 400 << qint64(300'000);
    }

    void retryWaitDoublesUpToFiveMinutes()
    {
        QFETCH(int, unfinished);
        QFETCH(qint64, milliseconds);
        QCOMPARE(syncschedule::retryDelay(unfinished).count(), milliseconds);
    }

    void settingsThatKeepChangingEndWithoutText()
    {
        SyncFixture f;
        QVERIFY(f.start());
        f.window.device = sundays();
        auto store = f.configuredStore();
        // The hook flips a setting whenever the store applies values, so the device never matches
        // what was just applied and the run cannot settle.
        f.window.afterApply = [](CalendarPortablePreferences &device) { device.showGregorianDates = !device.showGregorianDates; };
        runTask(store->synchronize());

        // The device's own changes are no fault to report, so this ends silently, unlike a
        // conflict at the service. The limit of four attempts and the growing wait are the same.
        QCOMPARE(store->errorText(), QString());
        QCOMPARE(reads(f.service), 4);
        QVERIFY(!store->lastSuccessfulSync());
        QCOMPARE(f.timer->delay, std::chrono::milliseconds(500));
        QVERIFY(f.fire(*store));
        QCOMPARE(f.timer->delay, std::chrono::milliseconds(1000));
    }

    void unauthorisedReadIsRefreshedOnce_data()
    {
        QTest::addColumn<int>("refusals");
        QTest::addColumn<QString>("text");
        QTest::newRow("once") << 1 << QString();
        // The first 401 leads to a token refresh and a second read. If that read is refused too,
        // the run ends with the error instead of refreshing again, so both rows count one refresh
        // and two reads.
        QTest::newRow("twice") << 2 << QStringLiteral("Quorlen could not complete this request (HTTP 401).");
    }

    void unauthorisedReadIsRefreshedOnce()
    {
        QFETCH(int, refusals);
        QFETCH(QString, text);
        SyncFixture f;
        QVERIFY(f.start());
        auto store = f.configuredStore();
        f.service.script(kSettingsPath, QList<FakeAccountService::Response>(refusals, FakeAccountService::status(401)));
        runTask(store->synchronize());

        QCOMPARE(store->errorText(), text);
        QCOMPARE(refreshes(f.service), 1);
        QCOMPARE(reads(f.service), 2);
        QCOMPARE(store->lastSuccessfulSync().has_value(), text.isEmpty());
    }

    void changesWithinTheDebounceMakeOneSync()
    {
        SyncFixture f;
        QVERIFY(f.start());
        auto store = f.configuredStore();
        // A first run brings device and account into agreement, so the counts below come from the
        // hue changes alone.
        runTask(store->synchronize());
        f.service.clearRequests();
        const int starts = f.timer->starts;

        // Golden and silver come twice, but each value differs from the one just before it, so all
        // five calls count as changes and restart the timer.
        for (const auto *hue : {"golden", "silver", "ethereal", "golden", "silver"}) {
            f.window.device.fullMoonHue = QString::fromLatin1(hue);
            store->localSettingsChanged();
        }
        // The same settings again record nothing.
        store->localSettingsChanged();
        QCOMPARE(f.timer->starts - starts, 5);
        QCOMPARE(f.timer->delay, std::chrono::milliseconds(500));
        QCOMPARE(f.service.requests().size(), 0);
        // The latest change is saved in the journal at once, before the timer fires and before any
        // request is sent.
        QCOMPARE(f.storedJournal()->pending.fullMoonHue, QStringLiteral("silver"));

        QVERIFY(f.fire(*store));
        QCOMPARE(reads(f.service), 1);
        QCOMPARE(writes(f.service).size(), 1);
        QCOMPARE(sentPreferences(writes(f.service).first()).value(QStringLiteral("fullMoonHue")).toString(),
                 QStringLiteral("silver"));
        QCOMPARE(store->errorText(), QString());
    }

    void aReplacedSyncShowsNoError()
    {
        SyncFixture f;
        QVERIFY(f.start());
        auto store = f.configuredStore();
        runTask(store->synchronize());
        f.service.clearRequests();

        f.window.device.fullMoonHue = QStringLiteral("golden");
        store->localSettingsChanged();
        // The answer never comes, which holds the run at its read until something cancels it.
        f.service.script(kSettingsPath, {FakeAccountService::Response::hanging()});
        // The callback is taken out and called directly, because the test has to go on while the
        // read hangs. Leaving null behind also means the later firing can only use a callback set
        // by the newer change.
        auto fired = std::exchange(f.timer->fired, nullptr);
        QVERIFY(fired);
        fired();
        // The change below must arrive while the run is waiting, so the test first makes sure the
        // read has reached the service.
        QTRY_COMPARE(reads(f.service), 1);

        // A newer change cancels the run waiting for its read.
        f.window.device.fullMoonHue = QStringLiteral("silver");
        store->localSettingsChanged();
        QTRY_VERIFY(!store->syncing());
        QCOMPARE(store->errorText(), QString());

        QVERIFY(f.fire(*store));
        QCOMPARE(store->errorText(), QString());
        // One write in total, carrying silver: the cancelled run must not have sent golden.
        QCOMPARE(writes(f.service).size(), 1);
        QCOMPARE(sentPreferences(writes(f.service).first()).value(QStringLiteral("fullMoonHue")).toString(),
                 QStringLiteral("silver"));
    }

    void invalidDeviceSettingsShowTheSettingsText_data()
    {
        QTest::addColumn<CalendarPortablePreferences>("device");
        // Each row spoils one part of otherwise good preferences: a week start in the wrong letter
        // case, a selected era that is not in the list, and a sky without points.
        CalendarPortablePreferences week = portable::preferences();
        week.weekStart = QStringLiteral("Monday");
        CalendarPortablePreferences year = portable::preferences();
        year.year = portable::year({});
        year.year->selectedID = QStringLiteral("no-such-era");
        CalendarPortablePreferences sky = portable::preferences();
        sky.sky = portable::sky({});
        sky.sky->points.clear();
        QTest::newRow("week start") << week;
        QTest::newRow("year") << year;
        QTest::newRow("sky") << sky;
    }

    void invalidDeviceSettingsShowTheSettingsText()
    {
        QFETCH(CalendarPortablePreferences, device);
        SyncFixture f;
        QVERIFY(f.start());
        auto store = f.configuredStore();
        runTask(store->synchronize());
        f.service.clearRequests();

        f.window.device = device;
        store->localSettingsChanged();
        QCOMPARE(store->errorText(), kSettingsText);
        // Invalid settings are rejected when the change is reported, so no synchronisation is
        // scheduled for them.
        QVERIFY(!f.timer->fired);

        runTask(store->synchronize());
        QCOMPARE(store->errorText(), kSettingsText);
        QCOMPARE(writes(f.service).size(), 0);
        // The one apply belongs to the first, valid run. The rejected run must leave the device
        // alone.
        QCOMPARE(f.window.applied, 1);
    }

    void adoptsAnotherAccountsSettings()
    {
        SyncFixture f;
        QVERIFY(f.start());
        // The device last held another account's settings.
        f.defaults->setString(CalendarSettingsJournal::localSubjectKey, QStringLiteral("someone-else"));
        f.window.device.year = portable::year({portable::era(QStringLiteral("mine"), QStringLiteral("Mine"))});
        f.service.setSettings(4, QJsonObject{{QStringLiteral("calendarPreferences"), encoded(sundays())}});

        auto store = f.configuredStore();
        runTask(store->synchronize());

        QCOMPARE(store->errorText(), QString());
        // In the first test a year missing from the account was uploaded. Here the device's
        // settings belonged to someone else, so its year must not reach this account.
        QCOMPARE(writes(f.service).size(), 0);
        QCOMPARE(f.window.device.weekStart, QStringLiteral("sunday"));
        // The account keeps no year: the device keeps its own.
        QVERIFY(f.window.device.year);
        QCOMPARE(f.window.device.year->customEras.first().id, QStringLiteral("mine"));
        QCOMPARE(store->lastSuccessfulSync(), std::optional(f.clock));
        // After the run the device is marked as holding this account's settings, so later runs no
        // longer treat them as foreign.
        QCOMPARE(f.defaults->string(CalendarSettingsJournal::localSubjectKey), std::optional(f.subject()));

        // A change of the user's own is uploaded.
        f.window.device.showGregorianDates = true;
        store->localSettingsChanged();
        QVERIFY(f.fire(*store));
        QCOMPARE(writes(f.service).size(), 1);
        QVERIFY(sentPreferences(writes(f.service).first()).value(QStringLiteral("showGregorianDates")).toBool());
    }

    void settingsNotUploadedAreNotCalledSynchronised()
    {
        SyncFixture f;
        QVERIFY(f.start());
        f.defaults->setString(CalendarSettingsJournal::localSubjectKey, QStringLiteral("someone-else"));
        auto store = f.configuredStore();
        runTask(store->synchronize());

        // The account holds no settings, and this device may not send its own yet.
        QCOMPARE(store->errorText(), QString());
        QCOMPARE(writes(f.service).size(), 0);
        // A run may end without an error and still record no success time, because the device and
        // the account do not yet hold the same settings.
        QVERIFY(!store->lastSuccessfulSync());

        f.window.device.fullMoonHue = QStringLiteral("ethereal");
        store->localSettingsChanged();
        QVERIFY(f.fire(*store));
        QCOMPARE(writes(f.service).size(), 1);
        QCOMPARE(store->lastSuccessfulSync(), std::optional(f.clock));
    }

    void changesWhileSignedOutAreUploaded()
    {
        SyncFixture f;
        QVERIFY(f.start());
        const CalendarPortablePreferences agreed = portable::preferences();
        // An older time than the fixture's clock, so the final check cannot pass on the value
        // loaded from the journal.
        const Instant earlier = instantFromReferenceSeconds(700'000'000);
        f.service.setSettings(3, QJsonObject{{QStringLiteral("calendarPreferences"), encoded(agreed)}});
        // The stored subject matches the signed-in account, so the differing device settings count
        // as the user's own change and not as another account's.
        f.defaults->setString(CalendarSettingsJournal::localSubjectKey, f.subject());
        // Accepted, pending and remote all agree, and uploading is not yet allowed. The only trace
        // of the change is that the device differs from the journal, and this alone must lead to
        // an upload.
        const CalendarSettingsJournal journal{.accepted = agreed,
                                              .pending = agreed,
                                              .remote = agreed,
                                              .lastSuccessfulSync = earlier,
                                              .mayUpload = false,
                                              .adoptAccount = std::nullopt};
        QCOMPARE(journal.save(f.subject(), *f.defaults), std::nullopt);
        f.window.device = sundays();

        auto store = f.configuredStore();
        runTask(store->synchronize());

        QCOMPARE(store->errorText(), QString());
        QCOMPARE(writes(f.service).size(), 1);
        QCOMPARE(sentPreferences(writes(f.service).first()).value(QStringLiteral("weekStart")).toString(),
                 QStringLiteral("sunday"));
        QCOMPARE(store->lastSuccessfulSync(), std::optional(f.clock));
    }

    void anUnreadableJournalIsStartedAfresh()
    {
        SyncFixture f;
        QVERIFY(f.start());
        f.defaults->setString(CalendarSettingsJournal::localSubjectKey, f.subject());
        // The JSON is cut off, so loading fails. The store must begin a new journal without
        // showing an error, and the device's settings are still uploaded because the subject
        // matches.
        f.defaults->setData(CalendarSettingsJournal::key(f.subject()), "{\"accepted\": 12");
        f.window.device = sundays();

        auto store = f.configuredStore();
        QCOMPARE(store->errorText(), QString());
        runTask(store->synchronize());

        QCOMPARE(store->errorText(), QString());
        QCOMPARE(writes(f.service).size(), 1);
        QCOMPARE(store->lastSuccessfulSync(), std::optional(f.clock));
        QVERIFY(f.storedJournal());
        QCOMPARE(f.storedJournal()->pending, sundays());
    }

    void signedOutOrUnconfiguredDoesNothing()
    {
        SyncFixture f;
        QVERIFY(f.start());
        // Two separate conditions are tested: this store has its read and apply functions but no
        // session, the other below has a session but no functions. Either lack must stop both
        // requests and timer starts.
        auto signedOut = f.makeStore(std::nullopt);
        signedOut->configure(f.window.read(), f.window.apply());
        f.window.device = sundays();
        signedOut->localSettingsChanged();
        runTask(signedOut->synchronize());

        auto unconfigured = f.makeStore(f.signedIn());
        unconfigured->localSettingsChanged();
        runTask(unconfigured->synchronize());

        QCOMPARE(f.service.requestsTo(kSettingsPath).size(), 0);
        QCOMPARE(f.timer->starts, 0);
        QCOMPARE(signedOut->errorText(), QString());
        QCOMPARE(unconfigured->errorText(), QString());
    }

    void feedsAreRefreshedOnceAfterUnauthorised()
    {
        SyncFixture f;
        QVERIFY(f.start());
        auto store = f.configuredStore();
        f.service.script(kFeedsPath, {FakeAccountService::status(401)});
        runTask(store->synchronize());

        QCOMPARE(store->errorText(), QString());
        QCOMPARE(refreshes(f.service), 1);
        QCOMPARE(f.service.requestsTo(kFeedsPath).size(), 2);
        QVERIFY(store->personalFeeds());
        const QString links = store->eventsFeedURL();
        QVERIFY(links.endsWith(QStringLiteral("/feeds/ft-5Qm2/events.ics")));

        // Refused twice: the old links stay and nothing is shown.
        f.service.clearRequests();
        // The service now offers a different token, so links that stay the same prove the refused
        // answers were not used.
        f.service.setFeeds(QJsonObject{{QStringLiteral("schema"), QStringLiteral("quorlen.brisvane-feeds.v1")},
                                       {QStringLiteral("feed_token"), QStringLiteral("other")}});
        f.service.script(kFeedsPath, {FakeAccountService::status(401), FakeAccountService::status(401)});
        runTask(store->synchronize());
        QCOMPARE(f.service.requestsTo(kFeedsPath).size(), 2);
        QCOMPARE(store->eventsFeedURL(), links);
        // A second refusal of the feeds stays silent, whereas a second refusal of the settings
        // read shows its HTTP status.
        QCOMPARE(store->errorText(), QString());
    }

    void feedsArrivingAfterSignOutAreDropped()
    {
        SyncFixture f;
        QVERIFY(f.start());
        auto store = f.configuredStore();
        // The delay keeps the feeds request open long enough to sign out while the run is waiting
        // for it.
        f.service.delay(kFeedsPath, 150);
        const int starts = f.timer->starts;
        bool done = false;
        // The coroutine reaches its captures through the lambda object, so the lambda needs a name
        // and must outlive the run. Calling a temporary would leave them dangling after the first
        // suspension.
        auto run = [&]() -> QCoro::Task<> {
            co_await store->synchronize();
            done = true;
        };
        auto running = run();
        QTRY_COMPARE(f.service.requestsTo(kFeedsPath).size(), 1);

        runTask(store->signOut());
        // The interrupted run has to finish before the checks, or a late answer could still
        // restore the feeds after they passed.
        QTRY_VERIFY(done);
        QVERIFY(!store->signedIn());
        QVERIFY(!store->personalFeeds());
        QCOMPARE(store->eventsFeedURL(), QString());
        QVERIFY(!store->syncing());
        // Signed out: nothing is scheduled by the closing step.
        QCOMPARE(f.timer->starts, starts);
    }
};

// No window is shown, so a core application is enough; it still provides the event loop the waits
// need. The moc output is included after it because the test class is declared in this source
// file.
QTEST_GUILESS_MAIN(SettingsSyncTest)
#include "tst_settings_sync.moc"
