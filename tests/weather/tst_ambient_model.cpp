/*
 * Drives BrisvaneAmbientModel through a fixture whose clock, location source, fetches, settings,
 * secrets and widget store the tests set and read back. A test usually prepares the fixture,
 * builds a model with make() or madeOn(), triggers it with start(), refresh() or
 * refreshIfAuthorized(), and lets the QTRY macros run the event loop until the asynchronous work
 * settles. Building another model on the same fixture plays the part of a restart, because
 * settings and secrets outlive the model. Tests move time with advance(), so ages and delays can
 * be compared exactly.
 */
#include "weather/AmbientModelFixture.h"

#include "credentials/CalendarWeatherKeychain.h"
#include "preferences/BrisvaneSharedStore.h"
#include "support/TaskRunner.h"
#include "weather/model/AmbientWeatherRules.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace brisvane;
using namespace brisvane::testing;
using State = BrisvaneAmbientModel::LocationState;

namespace {

// Gives nullopt both when no check was stored and when the stored text is not an instant, so
// comparing with an expected instant fails in either case.
std::optional<Instant> storedLastCheck(const UserDefaults &defaults)
{
    const auto text = defaults.string(BrisvaneAmbientModel::lastCheckKey);
    return text ? ambientWeather::instantFromText(*text) : std::nullopt;
}

// The password is a parameter so that a test can build two credentials of the same revision that
// differ only in their access.
CalendarWeatherCredential credential(qint64 revision, QString password = QStringLiteral("secret"))
{
    CalendarWeatherCredential c;
    c.schema = QString::fromLatin1(CalendarWeatherCredential::kSchema);
    c.revision = revision;
    c.credential =
        CalendarWeatherAccess{.endpoint = QStringLiteral("https://weather.example.org"), .password = std::move(password)};
    return c;
}

// Days are added by the calendar and not as multiples of 86400 seconds, so the result is still a
// day start when a clock change makes a day 23 or 25 hours long.
Instant dayStart(Instant at, qint64 days = 0)
{
    const CivilCalendar civil = CivilCalendar::current();
    return *civil.startOfDayAdding(civil.startOfDay(at), days);
}

} // namespace

class TestAmbientModel : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for every test by init(), so no setting, secret or request count carries over from
    // one test to the next.
    std::unique_ptr<AmbientModelFixture> m_f;

    // Weather on, permission granted, one fetch done.
    BrisvaneAmbientModel &fetched()
    {
        BrisvaneAmbientModel &model = m_f->madeOn();
        model.start();
        // On failure QTRY_VERIFY does a bare return, which a function returning a reference cannot
        // contain. The void lambda takes that return, so after a timeout the failure is recorded
        // and the caller still gets its model.
        [&] { QTRY_VERIFY(model.hasSnapshot() && !model.isFetching()); }();
        return model;
    }

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and once per row for the
    // tests with data.
    void init() { m_f = std::make_unique<AmbientModelFixture>(); }
    void cleanup() { m_f.reset(); }

    void weatherIsOffUntilTurnedOn()
    {
        // The retired key is planted before the model is built because construction itself is
        // expected to delete it, even with weather off.
        m_f->defaults.setData(BrisvaneAmbientModel::retiredCacheKey, "old");
        BrisvaneAmbientModel &model = m_f->make();
        QVERIFY(!model.isEnabled());
        QVERIFY(!m_f->defaults.contains(BrisvaneAmbientModel::retiredCacheKey));
        model.start();
        model.refreshIfAuthorized();
        // Nothing is expected to happen, so there is no condition to wait for. The pause runs the
        // event loop long enough for a wrongly queued request to show up in the counts below.
        QTest::qWait(20);
        QCOMPARE(model.locationState(), State::waiting);
        QCOMPARE(model.statusSummary(), QStringLiteral("Local weather off"));
        QCOMPARE(m_f->location.locationRequests(), 0);
        QCOMPARE(m_f->location.permissionRequests(), 0);
        QVERIFY(m_f->fetches.predictionRequests.isEmpty());
        // With weather off there is no check to count down to, so the delay is the full interval
        // of three hours, 3 × 3600 = 10800 seconds.
        QCOMPARE(model.automaticRefreshDelay(), 10800.0);
    }

    void turningWeatherOnAsksThenFetchesTheForecastAndTodaysSunAndMoon()
    {
        // Permission is left undecided before construction, so refresh() has to switch weather on,
        // ask for permission and carry on to the fetch without a second call.
        m_f->location.setAuthorization(LocationAuthorization::notDetermined);
        BrisvaneAmbientModel &model = m_f->make();
        QSignalSpy enabled(&model, &BrisvaneAmbientModel::isEnabledChanged);
        model.refresh();
        QCOMPARE(m_f->defaults.boolean(BrisvaneAmbientModel::enabledKey), std::optional(true));
        QCOMPARE(enabled.size(), 1);
        QCOMPARE(m_f->location.permissionRequests(), 1);
        // Undecided permission took the widget's weather away (and told it so).
        QVERIFY(!BrisvaneSharedStore::widgetWeather(m_f->widgetStore));
        // Losing the weather has already caused a reload. Starting again from zero makes the later
        // count of 1 cover the fetch alone.
        m_f->widgets.reloads = 0;
        QTRY_VERIFY(model.hasSnapshot() && !model.isFetching());

        // One position, rounded; today's and tomorrow's sun and moon, then the forecast.
        QCOMPARE(m_f->location.locationRequests(), 1);
        // The request carries the position at four decimals, the same rounding the stored record
        // uses, so the two can be compared exactly later on.
        QCOMPARE(m_f->fetches.predictionRequests, (QList<std::pair<double, double>>{{59.9124, 10.7523}}));
        const QString today = model.civilDayKey(m_f->now);
        const QString tomorrow = model.civilDayKey(dayStart(m_f->now, 1));
        // The list is compared in order: both halves of a day are requested before the next day
        // begins.
        QCOMPARE(m_f->fetches.celestialRequests,
                 (QStringList{"sun " + today, "moon " + today, "sun " + tomorrow, "moon " + tomorrow}));
        QVERIFY(model.celestialContext(m_f->now));
        QVERIFY(model.celestialContext(dayStart(m_f->now, 1)));
        QCOMPARE(model.forecast().size(), 3);
        QCOMPARE(model.locationState(), State::authorized);
        // The status rounds the temperature for display, 12.5 to 13°, while the widget value
        // checked below keeps 12.5.
        QCOMPARE(model.statusSummary(), QStringLiteral("Rain · 13° · 3.4 m/s"));
        QCOMPARE(storedLastCheck(m_f->defaults), std::optional(m_f->now));

        // Stored, and handed to the widget once.
        const auto stored = AmbientWeatherCache::decoded(*m_f->defaults.data(BrisvaneAmbientModel::cacheKey));
        QVERIFY(stored);
        // Compares the decoded bytes with the model's own record, so a field lost in encoding
        // would show here.
        QCOMPARE(*stored, *model.cache());
        QCOMPARE(stored->latitude, 59.9124);
        // No account was configured, so the record belongs to nobody. A subject here would tie it
        // to an account.
        QVERIFY(!stored->credentialSubject);
        const BrisvaneWidgetWeather widget{.emoji = QStringLiteral("🌧️"),
                                           .temperature = 12.5,
                                           .updatedAt = m_f->now,
                                           .expiresAt = m_f->now + Seconds(3600)};
        QCOMPARE(BrisvaneSharedStore::widgetWeather(m_f->widgetStore), std::optional(widget));
        QCOMPARE(m_f->widgets.reloads, 1);
        // The last check was stored at the present instant, so nothing of the 10800 seconds has
        // elapsed yet.
        QCOMPARE(model.automaticRefreshDelay(), 10800.0);
    }

    // Asks the same three day queries of a model with weather on and of one restarted with weather
    // off over the same stored record.
    void dayQueriesAnswerOnlyWhileWeatherIsOn()
    {
        BrisvaneAmbientModel &model = fetched();
        const CivilCalendar civil = CivilCalendar::current();
        QVERIFY(!model.hourlyWeather(m_f->now, civil).isEmpty());
        QVERIFY(model.representativeWeather(m_f->now, civil));
        QVERIFY(model.dayWeather(m_f->now, civil));

        // Off, the restored record still shows in the status, but the views get nothing.
        m_f->defaults.setBool(BrisvaneAmbientModel::enabledKey, false);
        BrisvaneAmbientModel &off = m_f->make();
        QVERIFY(off.hasSnapshot());
        QVERIFY(!off.representativeWeather(m_f->now, civil));
        QVERIFY(off.hourlyWeather(m_f->now, civil).isEmpty());
        QVERIFY(!off.dayWeather(m_f->now, civil));
    }

    void theCacheSurvivesARestartAndTheWidgetIsWrittenOnlyWhenItChanges()
    {
        fetched();
        // Copied by value, since the next make() puts another model in m_f->model and the record
        // must outlast the first one.
        const AmbientWeatherCache record = *m_f->model->cache();
        m_f->widgets.reloads = 0;
        BrisvaneAmbientModel &again = m_f->make();
        QVERIFY(again.hasSnapshot());
        QCOMPARE(*again.cache(), record);
        QCOMPARE(again.forecast(), record.forecast);
        // The restored weather equals what the widget already holds, so construction must not
        // trigger a reload. The request count of 1 below is the first model's fetch.
        QCOMPARE(m_f->widgets.reloads, 0);
        QCOMPARE(m_f->fetches.predictionRequests.size(), 1);

        // A restart an hour and a half later shows only the hours from an hour ago on, and
        // the record, now expired, reads as cached.
        m_f->advance(5400);
        BrisvaneAmbientModel &later = m_f->make();
        QCOMPARE(later.forecast().size(), 2);
        QVERIFY(later.isCacheStale());
        QVERIFY(later.statusSummary().endsWith(QStringLiteral(" · Cached")));
    }

    void unreadableOrOtherVersionRecordsAreRemoved_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not json") << QByteArray("{");
        // This row is well-formed JSON with the current version number, so only the absent
        // snapshot can be the reason for rejecting it.
        QTest::newRow("no snapshot") << QByteArray(
            R"({"version":3,"latitude":1,"longitude":2,"forecast":[],"celestialContexts":[],"fetchedAt":1,"expiresAt":2})");
    }

    void unreadableOrOtherVersionRecordsAreRemoved()
    {
        QFETCH(QByteArray, bytes);
        // The bytes must be in place before make(), since the record is read, and if unusable
        // removed, during construction.
        m_f->defaults.setData(BrisvaneAmbientModel::cacheKey, bytes);
        BrisvaneAmbientModel &model = m_f->make();
        QVERIFY(!model.hasSnapshot());
        QVERIFY(!m_f->defaults.contains(BrisvaneAmbientModel::cacheKey));
    }

    void aVersionTwoRecordIsRemoved()
    {
        fetched();
        AmbientWeatherCache record = *m_f->model->cache();
        // The other fields come from a good record, so the version number alone decides the
        // rejection.
        record.version = 2;
        m_f->defaults.setData(BrisvaneAmbientModel::cacheKey, *record.encoded());
        m_f->make();
        QVERIFY(!m_f->model->hasSnapshot());
        QVERIFY(!m_f->defaults.contains(BrisvaneAmbientModel::cacheKey));
    }

    void deniedPermissionAtConstructionTakesTheWeatherAway()
    {
        // Leaves a stored record and widget weather behind, so the denied model below has
        // something to withhold.
        fetched();
        m_f->location.setAuthorization(LocationAuthorization::denied);
        BrisvaneAmbientModel &model = m_f->make();
        QCOMPARE(model.locationState(), State::denied);
        QVERIFY(!model.hasSnapshot());
        QCOMPARE(model.statusSummary(), QStringLiteral("Location access disabled"));
        QVERIFY(!BrisvaneSharedStore::widgetWeather(m_f->widgetStore));
        // The record stays stored for when permission comes back.
        QVERIFY(m_f->defaults.contains(BrisvaneAmbientModel::cacheKey));
    }

    // With no position source, both start() and refresh() must stop before the location request,
    // so no forecast, sun or moon request can follow either.
    void withoutAPositionSourceNothingIsRequested()
    {
        m_f->location.setAuthorization(LocationAuthorization::unavailable);
        BrisvaneAmbientModel &model = m_f->madeOn();
        model.start();
        model.refresh();
        QTest::qWait(20);
        QCOMPARE(model.locationState(), State::unavailable);
        QCOMPARE(model.statusSummary(), QStringLiteral("Local weather unavailable"));
        QCOMPARE(m_f->location.locationRequests(), 0);
        QVERIFY(m_f->fetches.predictionRequests.isEmpty());
        QVERIFY(m_f->fetches.celestialRequests.isEmpty());
    }

    void aFailingPositionIsAskedForAgainOnlyAfterTheInterval()
    {
        // An answer built from a string is a failure carrying its message, and one built from a
        // LocationCoordinate is a position. The model shows that message unchanged as its status.
        m_f->location.setAnswer(FakeLocationProvider::Answer(QStringLiteral("Your location could not be found.")));
        BrisvaneAmbientModel &model = m_f->madeOn();
        model.start();
        QTRY_COMPARE(model.locationState(), State::unavailable);
        QCOMPARE(model.statusSummary(), QStringLiteral("Your location could not be found."));
        // A failed attempt also counts as a check. Without the stored time the next turn of the
        // loop would ask for the position again at once.
        QCOMPARE(storedLastCheck(m_f->defaults), std::optional(m_f->now));

        // The loop's next turns: back to authorised, no new request, and a full wait.
        m_f->advance(1);
        model.refreshIfAuthorized();
        QTest::qWait(10);
        QCOMPARE(model.locationState(), State::authorized);
        QCOMPARE(m_f->location.locationRequests(), 1);
        // One second of the interval has passed, 10800 − 1 = 10799. The state has returned to
        // authorized while the message stays, so the user still sees why there is no weather.
        QCOMPARE(model.automaticRefreshDelay(), 10799.0);
        QCOMPARE(model.statusSummary(), QStringLiteral("Your location could not be found."));

        // Three hours on, one more try.
        m_f->advance(10799);
        QCOMPARE(model.automaticRefreshDelay(), 1.0);
        model.refreshIfAuthorized();
        QTRY_COMPARE(m_f->location.locationRequests(), 2);
    }

    void aLastCheckInTheFutureIsDue()
    {
        // The stored check lies 5000 seconds ahead, as after the clock was set back. Counting from
        // it would hold off the next check for 15800 seconds, so a future time is treated as due.
        m_f->defaults.setString(BrisvaneAmbientModel::lastCheckKey, ambientWeather::instantText(m_f->now + Seconds(5000)));
        BrisvaneAmbientModel &model = m_f->madeOn();
        model.refreshIfAuthorized();
        QCOMPARE(model.locationState(), State::authorized);
        QCOMPARE(m_f->location.locationRequests(), 1);
        QTRY_VERIFY(model.hasSnapshot());
    }

    void aFailedFetchShowsItsMessageAndKeepsShownWeather()
    {
        // The failure is set before the first fetch, when there is no earlier weather to fall back
        // on, so the state becomes unavailable. The second half repeats it with weather on show.
        m_f->fetches.prediction =
            Result<CalendarWeatherPrediction, QString>::failure(QStringLiteral("Weather request failed (429)."));
        BrisvaneAmbientModel &model = m_f->madeOn();
        model.start();
        QTRY_COMPARE(model.locationState(), State::unavailable);
        QCOMPARE(model.statusSummary(), QStringLiteral("Weather request failed (429)."));

        // With weather on show, a failure keeps it and the state.
        m_f->fetches.prediction = FakeAmbientFetches::sample(m_f->now);
        model.refresh();
        QTRY_VERIFY(model.hasSnapshot() && !model.isFetching());
        m_f->fetches.prediction =
            Result<CalendarWeatherPrediction, QString>::failure(QStringLiteral("Weather request failed (503)."));
        // At 4000 seconds the record is past its 3600-second expiry and no longer reusable, so
        // refresh() really fetches. The expired weather must nevertheless stay on show.
        m_f->advance(4000);
        model.refresh();
        // Waits for the message and not for the end of the fetch, because hasSnapshot() and the
        // state look the same before and after this failure.
        QTRY_COMPARE(model.lastError(), std::optional(QStringLiteral("Weather request failed (503).")));
        QVERIFY(model.hasSnapshot());
        QCOMPARE(model.locationState(), State::authorized);
    }

    void theSamePositionReusesTheRecordUntilItsRevalidation()
    {
        BrisvaneAmbientModel &model = fetched();
        m_f->advance(60);
        // These values differ from the stored position only past the fourth decimal: 59.91244 and
        // 10.75226 round to 59.9124 and 10.7523, the pair already fetched.
        m_f->location.setAnswer(FakeLocationProvider::Answer(LocationCoordinate{.latitude = 59.91244, .longitude = 10.75226}));
        model.refresh();
        // No forecast request is expected, so the stored check time is the sign that the refresh
        // has run. It moves forward even though the record is reused.
        QTRY_COMPARE(storedLastCheck(m_f->defaults), std::optional(m_f->now));
        QCOMPARE(m_f->fetches.predictionRequests.size(), 1);
        QCOMPARE(m_f->widgets.reloads, 1);

        // Past its revalidation time the same position fetches again.
        m_f->advance(1800);
        model.refresh();
        QTRY_COMPARE(m_f->fetches.predictionRequests.size(), 2);
    }

    void aRecordThatCannotBeStoredTakesTheOldOneWithIt_data()
    {
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("no JSON form") << false;
        // Past what the settings file takes: stored, it would cost every other setting.
        QTest::newRow("too large for the settings file") << true;
    }

    void aRecordThatCannotBeStoredTakesTheOldOneWithIt()
    {
        QFETCH(bool, tooLarge);
        // An unrelated setting acts as a witness: it must survive whichever way storing the record
        // fails.
        m_f->defaults.setString(QStringLiteral("mac.weekStart"), QStringLiteral("sunday"));
        BrisvaneAmbientModel &model = fetched();
        CalendarWeatherPrediction broken = FakeAmbientFetches::sample(m_f->now);
        if (tooLarge) {
            // The symbol alone is 3 × 1048576 = 3145728 characters. The expected warning is
            // announced beforehand, and Qt Test fails the row if it never arrives.
            broken.forecast.first().symbolCode = QString(3 * 1024 * 1024, u'x');
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("would grow past")));
        } else {
            // JSON has no notation for NaN, so this record cannot be encoded at all. It sits in
            // the snapshot, which leaves the forecast comparison below usable.
            broken.snapshot.temperature = std::nan("");
        }
        m_f->fetches.prediction = broken;
        m_f->advance(1800);
        model.refresh();
        QTRY_COMPARE(m_f->fetches.predictionRequests.size(), 2);
        QTRY_VERIFY(!model.isFetching());
        // Shown all the same.
        QCOMPARE(model.forecast(), broken.forecast);
        // NaN is unequal to itself, so the value needs isnan() and not QCOMPARE. The other row
        // keeps an ordinary temperature.
        if (!tooLarge)
            QVERIFY(std::isnan(model.snapshot()->temperature));
        // The earlier record goes as well. If it stayed, a restart would bring back weather older
        // than what was last shown.
        QVERIFY(!m_f->defaults.contains(BrisvaneAmbientModel::cacheKey));
        QCOMPARE(m_f->defaults.string(QStringLiteral("mac.weekStart")), std::optional(QStringLiteral("sunday")));
    }

    void daysAskedForFetchTheirSunAndMoonWithoutLosingToday()
    {
        BrisvaneAmbientModel &model = fetched();
        const Instant today = dayStart(m_f->now);
        // Forgets the four requests of the first fetch, so the day count below covers only the
        // days asked for here.
        m_f->fetches.celestialRequests.clear();
        // Next month's first ten days, each named twice (morning and evening).
        QList<Instant> days;
        // Instants at 8 and 20 hours into a day share a day key, so twenty instants stand for ten
        // days, numbers 30 to 39.
        for (int d = 30; d < 40; ++d)
            days << dayStart(today, d) + Seconds(8 * 3600.0) << dayStart(today, d) + Seconds(20 * 3600.0);
        days << today; // already known
        model.ensureCelestialContexts(days);
        QTRY_VERIFY(!model.isFetching());
        QCOMPARE(m_f->fetches.celestialDayCount(), 10);
        QVERIFY(model.celestialContext(today));
        QVERIFY(model.celestialContext(dayStart(today, 1)));
        QVERIFY(model.celestialContext(dayStart(today, 35)));
        // Today and tomorrow from the first fetch plus the ten new days make 12, the most a record
        // holds.
        QCOMPARE(model.cache()->celestialContexts.size(), 12);

        // A further day: the farthest goes, today and tomorrow stay, and the record is stored.
        model.ensureCelestialContexts({dayStart(today, 2)});
        QTRY_VERIFY(!model.isFetching());
        QVERIFY(model.celestialContext(today));
        QVERIFY(model.celestialContext(dayStart(today, 2)));
        QVERIFY(!model.celestialContext(dayStart(today, 39)));
        QCOMPARE(AmbientWeatherCache::decoded(*m_f->defaults.data(BrisvaneAmbientModel::cacheKey))->celestialContexts,
                 model.celestialContexts());
    }

    void daysAskedForDuringATaskWaitForTheNext()
    {
        BrisvaneAmbientModel &model = fetched();
        const Instant today = dayStart(m_f->now);
        m_f->fetches.celestialRequests.clear();
        // Holding the answers keeps the first task running, so the second call is certain to
        // arrive while the model is busy.
        m_f->fetches.holdCelestial = true;
        model.ensureCelestialContexts({dayStart(today, 5), dayStart(today, 6)});
        QCOMPARE(m_f->fetches.celestialRequests.size(), 2); // day 5's halves, waiting
        // Day 6 already belongs to the running task and day 7 is new. Day 6 must be fetched only
        // once, giving the order 5, 6, 7.
        model.ensureCelestialContexts({dayStart(today, 6), dayStart(today, 7)});
        m_f->fetches.holdCelestial = false;
        m_f->fetches.release();
        QTRY_VERIFY(!model.isFetching());
        const QStringList keys = [&] {
            QStringList out;
            // Counting only the sun requests leaves one entry per day, and mid(4) strips the "sun
            // " prefix to give the bare day key.
            for (const QString &r : m_f->fetches.celestialRequests)
                if (r.startsWith(QStringLiteral("sun ")))
                    out << r.mid(4);
            return out;
        }();
        QCOMPARE(keys,
                 (QStringList{model.civilDayKey(dayStart(today, 5)), model.civilDayKey(dayStart(today, 6)),
                              model.civilDayKey(dayStart(today, 7))}));
    }

    void daysWhoseAnswersFailStayMissing()
    {
        BrisvaneAmbientModel &model = fetched();
        const Instant day = dayStart(m_f->now, 4);
        // The key must come from the model's own civilDayKey(), as the fetch requests are named by
        // it.
        m_f->fetches.failingDays.insert(model.civilDayKey(day));
        const QList<BrisvaneDayCelestialContext> before = model.celestialContexts();
        model.ensureCelestialContexts({day});
        QTRY_VERIFY(!model.isFetching());
        // A failed day leaves no empty entry behind. Such an entry would count as an answer and
        // keep the later call from fetching the day.
        QCOMPARE(model.celestialContexts(), before);
        // Asked again later, it is fetched again.
        m_f->fetches.failingDays.clear();
        model.ensureCelestialContexts({day});
        QTRY_VERIFY(model.celestialContext(day));
    }

    // Day 5 is asked for while the shown record is still the old place's. By the time the answers
    // are in, the record is the one for 48.85, and sun and moon of the old place must not be
    // merged into it.
    void aMergeAfterTheWaitKeepsANewerRecordOfAnotherPlace()
    {
        BrisvaneAmbientModel &model = fetched();
        const Instant day = dayStart(m_f->now, 5);
        m_f->fetches.holdCelestial = true;
        // A fetch for another place starts first, then a day is asked for at the old place.
        m_f->location.setAnswer(FakeLocationProvider::Answer(LocationCoordinate{.latitude = 48.85, .longitude = 2.35}));
        model.refresh();
        QTRY_VERIFY(model.isFetching());
        model.ensureCelestialContexts({day});
        m_f->fetches.holdCelestial = false;
        m_f->fetches.release();
        QTRY_VERIFY(!model.isFetching());
        QCOMPARE(model.cache()->latitude, 48.85);
        QVERIFY(!model.celestialContext(day));
        // The stored record is checked too, because a late merge could write the old place back to
        // the settings while the shown one looks right.
        QCOMPARE(AmbientWeatherCache::decoded(*m_f->defaults.data(BrisvaneAmbientModel::cacheKey))->latitude, 48.85);
    }

    void suspendingDropsAnAnswerStillOnItsWay()
    {
        BrisvaneAmbientModel &model = m_f->madeOn();
        // Keeps the forecast request open, so disableAndClear() runs between the request and its
        // answer. release() then delivers an answer nobody wants, which must restore neither the
        // weather nor its keys.
        m_f->fetches.holdPredictions = true;
        model.start();
        QTRY_COMPARE(m_f->fetches.predictionRequests.size(), 1);
        model.disableAndClear();
        m_f->fetches.release();
        QTest::qWait(10);
        QVERIFY(!model.hasSnapshot());
        QVERIFY(!model.isFetching());
        QVERIFY(!m_f->defaults.contains(BrisvaneAmbientModel::cacheKey));
        QVERIFY(!m_f->defaults.contains(BrisvaneAmbientModel::lastCheckKey));
        // The setting is stored as false and not removed, so weather stays off after a restart.
        QCOMPARE(m_f->defaults.boolean(BrisvaneAmbientModel::enabledKey), std::optional(false));
        QCOMPARE(model.locationState(), State::waiting);
        QCOMPARE(model.automaticRefreshDelay(), 10800.0);
    }

    // Follows one record through three stages: fetched for alice, hidden and then shown again
    // after a restart, and removed when bob signs in.
    void theRecordBelongsToTheSignedInAccount()
    {
        SwitchableAccount alice;
        alice.subject = QStringLiteral("alice");
        BrisvaneAmbientModel &model = m_f->madeOn();
        model.configureWeatherAccess(alice);
        QTRY_VERIFY(model.hasSnapshot() && !model.isFetching());
        QCOMPARE(model.cache()->credentialSubject, std::optional(QStringLiteral("alice")));
        QCOMPARE(m_f->defaults.string(BrisvaneAmbientModel::accountSubjectKey), std::optional(QStringLiteral("alice")));

        // Before the account store is handed over, alice's record is not shown, and stays.
        BrisvaneAmbientModel &again = m_f->make();
        QVERIFY(!again.hasSnapshot());
        QVERIFY(m_f->defaults.contains(BrisvaneAmbientModel::cacheKey));
        // Held so that what is seen next is the restored record and not a fresh one, and so that
        // bob's own fetch cannot bring weather back before it is checked to be gone.
        m_f->fetches.holdPredictions = true; // the refresh that follows does not finish here
        again.configureWeatherAccess(alice);
        QVERIFY(again.hasSnapshot());

        // Another account: the weather goes, stored and shown.
        alice.signIn(QStringLiteral("bob"));
        QVERIFY(!again.hasSnapshot());
        QVERIFY(!m_f->defaults.contains(BrisvaneAmbientModel::cacheKey));
        QCOMPARE(m_f->defaults.string(BrisvaneAmbientModel::accountSubjectKey), std::optional(QStringLiteral("bob")));
        m_f->fetches.release();
    }

    // The model is built with make() and weather is off, so the shared access is refreshed
    // independently of the forecast. A later success clears the message.
    void aFailedAccessRefreshIsReported()
    {
        SwitchableAccount account;
        account.subject = QStringLiteral("alice");
        account.refreshSucceeds = false;
        BrisvaneAmbientModel &model = m_f->make();
        model.configureWeatherAccess(account);
        model.refreshIfAuthorized();
        QTRY_COMPARE(model.weatherAccessError(), std::optional(QStringLiteral("Shared weather access could not be refreshed.")));
        account.refreshSucceeds = true;
        model.refreshIfAuthorized();
        QTRY_VERIFY(!model.weatherAccessError());
    }

    // Starts with alice as the remembered account while bob is signed in, so the change is only
    // discovered when the account store is handed over. The revisions 3 and 5 tell whose
    // credential was loaded.
    void anAccountChangeDropsThePreviousAccountsCredential()
    {
        m_f->secrets.put(CalendarWeatherKeychain::address(QStringLiteral("alice")), credential(3).encoded());
        m_f->secrets.put(CalendarWeatherKeychain::address(QStringLiteral("bob")), credential(5).encoded());
        m_f->defaults.setString(BrisvaneAmbientModel::accountSubjectKey, QStringLiteral("alice"));
        SwitchableAccount account;
        account.subject = QStringLiteral("bob");
        BrisvaneAmbientModel &model = m_f->make();
        model.configureWeatherAccess(account);
        QTRY_VERIFY(model.weatherCredential());
        QCOMPARE(model.weatherCredential()->revision, 5);
        QVERIFY(model.zazivizAzirConnected());
        QCOMPARE(model.weatherAccessEndpoint(), std::optional(QStringLiteral("https://weather.example.org")));
        QVERIFY(!m_f->secrets.peek(CalendarWeatherKeychain::address(QStringLiteral("alice"))));
        QCOMPARE(m_f->defaults.string(BrisvaneAmbientModel::accountSubjectKey), std::optional(QStringLiteral("bob")));

        // Signing out: bob's item goes too, and a refusing keychain is reported.
        m_f->secrets.setRefusing(true);
        account.signIn(std::nullopt);
        QTRY_COMPARE(model.weatherAccessError(), std::optional(CalendarIdentityError::storage.message()));
        QVERIFY(!model.weatherCredential());
        QVERIFY(!m_f->defaults.contains(BrisvaneAmbientModel::accountSubjectKey));

        // bob's item is remembered until it goes: the next start (or sign-in) deletes it.
        QCOMPARE(m_f->defaults.stringList(BrisvaneAmbientModel::staleAccountsKey),
                 std::optional(QStringList{QStringLiteral("bob")}));
        QVERIFY(m_f->secrets.peek(CalendarWeatherKeychain::address(QStringLiteral("bob"))));
        m_f->secrets.setRefusing(false);
        // The account is still signed out here, so the leftover item is deleted without anyone
        // signing in.
        BrisvaneAmbientModel &restarted = m_f->make();
        restarted.configureWeatherAccess(account);
        QTRY_VERIFY(!m_f->defaults.contains(BrisvaneAmbientModel::staleAccountsKey));
        QVERIFY(!m_f->secrets.peek(CalendarWeatherKeychain::address(QStringLiteral("bob"))));
    }

    // A credential is judged first by its account, then by its revision, and an equal revision by
    // whether the access changed. Only a changed access costs the weather on show.
    void aDeliveredCredentialIsKeptByRevision()
    {
        SwitchableAccount account;
        account.subject = QStringLiteral("alice");
        BrisvaneAmbientModel &model = fetched();
        // Signing in clears the weather of nobody's account and fetches it for alice.
        model.configureWeatherAccess(account);
        QTRY_VERIFY(model.hasSnapshot() && !model.isFetching());
        QCOMPARE(model.cache()->credentialSubject, std::optional(QStringLiteral("alice")));

        // A new access clears the weather, which the refresh then fetches again.
        QCOMPARE(runTask(account.apply(credential(2), QStringLiteral("alice"))), std::optional<WeatherAccessFailure>());
        QCOMPARE(model.weatherCredential()->revision, 2);
        QVERIFY(m_f->secrets.peek(CalendarWeatherKeychain::address(QStringLiteral("alice"))));
        QTRY_VERIFY(model.hasSnapshot() && !model.isFetching());
        // The baseline for the steps that must not fetch. It is taken after the refresh for
        // revision 2 has finished, or that request would be counted against them.
        const int fetches = int(m_f->fetches.predictionRequests.size());

        // An older one changes nothing; the same one keeps the weather; another password clears it.
        QSignalSpy credentialWrites(&model, &BrisvaneAmbientModel::weatherCredentialChanged);
        QCOMPARE(runTask(account.apply(credential(1), QStringLiteral("alice"))), std::optional<WeatherAccessFailure>());
        QCOMPARE(model.weatherCredential()->revision, 2);
        QCOMPARE(credentialWrites.size(), 0);
        runTask(account.apply(credential(2), QStringLiteral("alice")));
        // The same revision is written again, hence one signal, but with an equal access the
        // weather and the fetch count stay as they were.
        QCOMPARE(credentialWrites.size(), 1);
        QVERIFY(model.hasSnapshot());
        QCOMPARE(m_f->fetches.predictionRequests.size(), fetches);
        // Held so that the refetch after the password change cannot restore a snapshot before its
        // absence is checked.
        m_f->fetches.holdPredictions = true;
        runTask(account.apply(credential(2, QStringLiteral("other")), QStringLiteral("alice")));
        QVERIFY(!model.hasSnapshot());
        m_f->fetches.release();

        // Another account's credential is refused.
        QCOMPARE(runTask(account.apply(credential(9), QStringLiteral("bob"))),
                 std::optional(WeatherAccessFailure::cancellation()));
        QCOMPARE(model.weatherCredential()->revision, 2);
    }

    void settingTheAccessReportsWhyItFailed()
    {
        SwitchableAccount account;
        account.subject = QStringLiteral("alice");
        BrisvaneAmbientModel &model = m_f->make();
        model.configureWeatherAccess(account);
        // An empty password is turned down by the model itself. The store's count of 0 sets shows
        // that it was never asked.
        QVERIFY(!runTask(model.setWeatherAccess(
            CalendarWeatherAccess{.endpoint = QStringLiteral("https://weather.example.org"), .password = QString()})));
        QCOMPARE(model.weatherAccessError(), std::optional(QStringLiteral("Enter a valid HTTPS access URL and password.")));
        QCOMPARE(account.sets, 0);

        account.setFailure = WeatherAccessFailure::of(CalendarIdentityError::conflict);
        QVERIFY(!runTask(model.setWeatherAccess(std::nullopt)));
        QCOMPARE(model.weatherAccessError(), std::optional(CalendarIdentityError::conflict.message()));
        // A cancellation has no message of its own to show, so the general one is used, unlike the
        // conflict above, whose message is passed on.
        account.setFailure = WeatherAccessFailure::cancellation();
        QVERIFY(!runTask(model.setWeatherAccess(std::nullopt)));
        QCOMPARE(model.weatherAccessError(), std::optional(QStringLiteral("Shared weather access could not be updated.")));
        account.setFailure.reset();
        // Success also clears the error left by the attempt before it.
        QVERIFY(runTask(model.setWeatherAccess(std::nullopt)));
        QVERIFY(!model.weatherAccessError());
    }
};

// Starts a QCoreApplication, whose event loop the waits above rely on, without needing a display.
// The moc include follows because a Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestAmbientModel)
#include "tst_ambient_model.moc"
