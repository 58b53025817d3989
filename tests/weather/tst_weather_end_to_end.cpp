// The weather model against the shared weather cache on 127.0.0.1, through the real client.

#include "platform/location/PositioningLocationProvider.h"
#include "preferences/BrisvaneSharedStore.h"
#include "support/FakeLocationProvider.h"
#include "support/FakeWeatherService.h"
#include "weather/ForecastDocuments.h"
#include "weather/model/AmbientWeatherRules.h"
#include "weather/model/BrisvaneAmbientModel.h"
#include "weather/model/WeatherServiceFetches.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <cmath>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Counts how often the model asks for the widget timelines to be reloaded, whichever widget is
// named. The count is set back to zero before each test.
class CountingReloader final : public WidgetReloader
{
public:
    int reloads = 0;
    void reloadTimelines(const QString &) override { ++reloads; }
};

// Turns the requests the service received into short texts, a forecast by its coordinates and the
// others by their date. Sorting makes comparisons independent of the order of arrival, and
// duplicates are kept, so a request made twice still shows.
QStringList asked(const FakeWeatherService &service)
{
    QStringList out;
    for (const FakeWeatherService::Request &r : service.requests())
        out << (r.product() == QStringLiteral("forecast") ? r.product() + QLatin1Char(' ') + r.item(QStringLiteral("lat")) +
                        QLatin1Char(',') + r.item(QStringLiteral("lon"))
                                                          : r.product() + QLatin1Char(' ') + r.item(QStringLiteral("date")));
    out.sort();
    return out;
}

// The system's position source where no location service runs: it knows no methods, says
// so with an access error, and never answers a request.
class NoServiceSource final : public QGeoPositionInfoSource
{
public:
    using QGeoPositionInfoSource::QGeoPositionInfoSource;
    QGeoPositionInfo lastKnownPosition(bool = false) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override
    {
        // The override is const but the signal is not, hence the cast. The error is emitted inside
        // the query itself, so the caller hears of it before it has the return value.
        emit const_cast<NoServiceSource *>(this)->errorOccurred(AccessError);
        return NoPositioningMethods;
    }
    int minimumUpdateInterval() const override { return 0; }
    // The signal is the sole sign of trouble here: asking for the error afterwards reports none.
    Error error() const override { return NoError; }
    void startUpdates() override {}
    void stopUpdates() override {}
    void requestUpdate(int) override {}
};

// Qt::ISODate writes whole seconds, so any fraction of the instant is lost in the text.
QString isoText(Instant at) { return toDateTime(at).toString(Qt::ISODate); }

} // namespace

class TestWeatherEndToEnd : public QObject
{
    Q_OBJECT

private:
    // Models receive raw pointers to the objects below and must not outlive them. A model held in
    // a test's local variable is gone when the test function returns, before cleanup() takes the
    // fetches and the service away.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeWeatherService> m_service;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<UserDefaults> m_group;
    std::unique_ptr<FakeLocationProvider> m_location;
    std::unique_ptr<WeatherServiceFetches> m_fetches;
    CountingReloader m_widgets;
    // The time the models see. It stands still until a test moves it, so hours can pass without
    // waiting.
    Instant m_now;

    // Builds a model without starting it. Calling this again on the same stores plays a restart of
    // the program, and since the clock reads m_now through this, moving m_now also reaches models
    // already made.
    std::unique_ptr<BrisvaneAmbientModel> model()
    {
        return std::make_unique<BrisvaneAmbientModel>(AmbientWeatherServices{
            .defaults = m_defaults.get(),
            .widgetStore = m_group.get(),
            .location = m_location.get(),
            .fetches = m_fetches.get(),
            .widgets = &m_widgets,
            .clock = [this] { return m_now; },
            .calendar = {},
        });
    }

    std::unique_ptr<BrisvaneAmbientModel> fetched()
    {
        auto made = model();
        made->start();
        // QTRY_VERIFY leaves its function with a plain return on failure, which a function
        // returning a pointer does not allow. The lambda, called on the spot, gives it a void
        // function to leave. Both conditions are needed, since a snapshot alone does not show that
        // the other requests have ended.
        [&] { QTRY_VERIFY(made->hasSnapshot() && !made->isFetching()); }();
        return made;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_now = currentInstant();
        m_service = std::make_unique<FakeWeatherService>();
        QVERIFY(m_service->listen());
        // Fetched ten minutes ago, to be asked again in five.
        m_service->setForecastDocument(FakeWeatherService::forecastFromThisHour(m_now));
        FakeWeatherService::Copy copy;
        copy.fetchedAt = isoText(m_now - Seconds(600));
        copy.expiresAt = isoText(m_now + Seconds(1200));
        copy.revalidateAfter = isoText(m_now + Seconds(300));
        m_service->setCopy(copy);
        // The address is taken once the service listens, and is set before WeatherServiceFetches
        // is made below, so the client is pointed at this test's own service from the start.
        qputenv("BRISVANE_WEATHER_SERVICE_URL", m_service->baseUrl().toEncoded());
        m_defaults = std::make_unique<UserDefaults>(m_dir->filePath(QStringLiteral("standard.json")));
        m_group = std::make_unique<UserDefaults>(m_dir->filePath(QStringLiteral("group.json")));
        m_defaults->setBool(BrisvaneAmbientModel::enabledKey, true);
        m_location = std::make_unique<FakeLocationProvider>(LocationAuthorization::authorized);
        // More decimals than are sent: the service is asked for 59.9124,10.7523, so the tests also
        // see the rounding to four places.
        m_location->setAnswer(FakeLocationProvider::Answer(LocationCoordinate{.latitude = 59.91236, .longitude = 10.75234}));
        m_fetches = std::make_unique<WeatherServiceFetches>();
        // Replaces the client's pause with one that finishes at once, whatever duration is asked
        // for, so no test has to sit through it.
        m_fetches->client().setPause([](std::chrono::milliseconds, std::stop_token) -> QCoro::Task<bool> { co_return true; });
        m_widgets.reloads = 0;
    }

    void cleanup()
    {
        // The client goes before the service it talks to.
        m_fetches.reset();
        m_service.reset();
    }

    void withWeatherOnTheForecastAndTodaysAndTomorrowsSunAndMoonArrive()
    {
        auto weather = fetched();
        const QString today = weather->civilDayKey(m_now);
        const QString tomorrow = weather->civilDayKey(m_now + Seconds(86400));
        // In sorted order, so forecast, moon, sun, and within a product today before tomorrow,
        // because ISO dates sort as text.
        QCOMPARE(
            asked(*m_service),
            (QStringList{"forecast 59.9124,10.7523", "moon " + today, "moon " + tomorrow, "sun " + today, "sun " + tomorrow}));
        QVERIFY(!weather->forecast().isEmpty());
        const auto todays = weather->celestialContext(m_now);
        QVERIFY(todays && todays->sunrise && todays->moonrise);
        QVERIFY(weather->celestialContext(m_now + Seconds(86400)));
        QCOMPARE(weather->locationState(), BrisvaneAmbientModel::LocationState::authorized);
        QCOMPARE(weather->statusSummary(), weather->snapshot()->summary());
        QCOMPARE(weather->cache()->provenance->provider, QStringLiteral("Yr"));
    }

    void theCacheSurvivesARestartAndTheWidgetHearsOnlyOfChanges()
    {
        auto first = fetched();
        // The first weather to arrive reloads the widget once, though five answers came in.
        QCOMPARE(m_widgets.reloads, 1);
        const auto widget = BrisvaneSharedStore::widgetWeather(*m_group);
        QVERIFY(widget);
        QCOMPARE(widget->temperature, first->snapshot()->temperature);
        // Copied by value, because the model that holds the cache is destroyed on the next line.
        const AmbientWeatherCache record = *first->cache();
        first.reset();
        m_service->clearRequests();

        // A new model on the same defaults shows the stored weather without asking.
        auto again = model();
        // Checked before start(), so the stored record must already be loaded when the model is
        // constructed.
        QCOMPARE(*again->cache(), record);
        QVERIFY(again->hasSnapshot());
        QCOMPARE(m_widgets.reloads, 1);
        again->start();
        // There is no event to wait for when nothing should happen. The short wait runs the event
        // loop, so that a request made by mistake could reach the service and be seen.
        QTest::qWait(20);
        QVERIFY(m_service->requests().isEmpty());

        // Later, the same copy fetched again leaves the widget's record as it was.
        m_now = m_now + Seconds(10800);
        again->refresh();
        // Waits for a request first: isFetching() may still be false before the fetch has begun,
        // and checking it alone could pass too early.
        QTRY_VERIFY(!m_service->requests().isEmpty());
        QTRY_VERIFY(!again->isFetching());
        // Only forecasts are counted, since three hours later may be another civil day with sun
        // and moon requests of its own.
        QCOMPARE(asked(*m_service).filter(QStringLiteral("forecast")).size(), 1);
        QCOMPARE(BrisvaneSharedStore::widgetWeather(*m_group), widget);
        QCOMPARE(m_widgets.reloads, 1);
    }

    void aCheckThatNeverFinishedIsMadeAgainAtTheNextStart()
    {
        // The last run asked a minute ago, then quit before any weather arrived.
        m_defaults->setString(BrisvaneAmbientModel::lastCheckKey, ambientWeather::instantText(m_now - Seconds(60)));
        auto weather = model();
        weather->start();
        QTRY_VERIFY(weather->hasSnapshot() && !weather->isFetching());
        QCOMPARE(m_location->locationRequests(), 1);
        QCOMPARE(asked(*m_service).filter(QStringLiteral("forecast")).size(), 1);
        weather.reset();
        m_service->clearRequests();

        // With the weather held, a start within the interval waits for it.
        m_now = m_now + Seconds(60);
        auto again = model();
        again->start();
        QTest::qWait(50);
        // Still the one request from the first model, as the location provider is shared and its
        // count is not cleared between the two.
        QCOMPARE(m_location->locationRequests(), 1);
        QVERIFY(m_service->requests().isEmpty());
        // The interval is three hours, counted from the check made 60 seconds earlier, which
        // leaves 10740 seconds.
        QCOMPARE(again->automaticRefreshDelay(), 10800.0 - 60.0);
    }

    void tooManyRequestsShowsItsMessage()
    {
        // One refusal for each of the five requests of a first fetch: the forecast, and sun and
        // moon for two days. A retry would raise the count checked at the end above five.
        m_service->script({FakeWeatherService::status(429), FakeWeatherService::status(429), FakeWeatherService::status(429),
                           FakeWeatherService::status(429), FakeWeatherService::status(429)});
        auto weather = model();
        weather->start();
        QTRY_COMPARE(weather->locationState(), BrisvaneAmbientModel::LocationState::unavailable);
        QCOMPARE(weather->statusSummary(), QStringLiteral("Weather request failed (429)."));
        QVERIFY(!weather->hasSnapshot());
        // 429 is not tried again.
        QCOMPARE(m_service->requests().size(), 5);
    }

    void nextMonthsDaysArriveWithoutLosingToday()
    {
        auto weather = fetched();
        // Forgets the requests of the first fetch, so that what is recorded from here on comes
        // from asking for the new days.
        m_service->clearRequests();
        // The first five days of next month, at noon.
        const QDate next = QDate::currentDate().addMonths(1);
        QList<Instant> days;
        QStringList expected;
        for (int day = 1; day <= 5; ++day) {
            // Noon in local time keeps the instant well inside its civil day.
            days << fromDateTime(QDateTime(QDate(next.year(), next.month(), day), QTime(12, 0)));
            // Zero-padded dates in rising order match the sorted list that asked() returns.
            expected << QStringLiteral("sun ") + QDate(next.year(), next.month(), day).toString(Qt::ISODate);
        }
        weather->ensureCelestialContexts(days);
        QTRY_VERIFY(!weather->isFetching());
        QCOMPARE(asked(*m_service).filter(QStringLiteral("sun ")), expected);
        QVERIFY(weather->celestialContext(days.first()));
        QVERIFY(weather->celestialContext(m_now));
        QCOMPARE(weather->cache()->celestialContexts.size(), 7);
    }

    // An answer far past any real one is refused, and every setting (the weather's own
    // record among them) is read back at the next start as it was.
    void anOversizedForecastCostsNoSetting_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("symbol");
        // The two rows are large in different ways: many ordinary entries here, and a single entry
        // with one enormous string in the next.
        QTest::newRow("15,000 entries") << 15000 << QStringLiteral("partlycloudy_day");
        QTest::newRow("a symbol code of 3.5 MB") << 1 << QString(3'500'000, u'x');
    }

    void anOversizedForecastCostsNoSetting()
    {
        QFETCH(int, entries);
        QFETCH(QString, symbol);
        const QString journalKey = QStringLiteral("calendar.account.journal.dXNlci0x");
        // The settings cover text, boolean and raw data. The boolean is stored as false, so that a
        // lost value, read back as an empty optional, can be told from a kept one.
        m_defaults->setString(QStringLiteral("mac.weekStart"), QStringLiteral("sunday"));
        m_defaults->setBool(QStringLiteral("mac.showWeather"), false);
        m_defaults->setString(QStringLiteral("brisvane.selectedYearCountEra"), QStringLiteral("holocene"));
        m_defaults->setData(journalKey, QByteArray(R"({"entries":[]})"));
        // An ordinary forecast is fetched first, so there is a good record that the refused answer
        // could overwrite.
        auto weather = fetched();
        const AmbientWeatherCache shown = *weather->cache();

        // From the next hour, so that every entry is still to come.
        const Instant next = instantFromReferenceSeconds(std::ceil(referenceSeconds(currentInstant()) / 3600.0) * 3600.0);
        m_service->setForecastDocument(forecastDocument(next, entries, symbol));
        m_service->clearRequests();
        m_now = m_now + Seconds(10800);
        weather->refresh();
        // Megabytes to send and read: slow under the sanitizers.
        QTRY_VERIFY_WITH_TIMEOUT(!asked(*m_service).filter(QStringLiteral("forecast")).isEmpty(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!weather->isFetching(), 60000);
        // The refusal is reported as an error while the weather already shown stays in place.
        QVERIFY(weather->lastError());
        QCOMPARE(*weather->cache(), shown);

        // The next start reads the file anew. In this process the file's name would give back
        // what is held in memory, so a copy of it is what is read.
        weather.reset();
        // The model is destroyed first because it points at these defaults. With both gone,
        // neither can write to the file while it is being copied.
        m_defaults.reset();
        const QString nextStart = m_dir->filePath(QStringLiteral("next-start.json"));
        QVERIFY(QFile::copy(m_dir->filePath(QStringLiteral("standard.json")), nextStart));
        UserDefaults reopened(nextStart);
        // The file must have been read as a whole, not set aside as broken, or the values below
        // would be missing.
        QVERIFY(!reopened.brokenFileKeptAside());
        QCOMPARE(reopened.string(QStringLiteral("mac.weekStart")), std::optional(QStringLiteral("sunday")));
        QCOMPARE(reopened.boolean(QStringLiteral("mac.showWeather")), std::optional(false));
        QCOMPARE(reopened.boolean(BrisvaneAmbientModel::enabledKey), std::optional(true));
        QCOMPARE(reopened.string(QStringLiteral("brisvane.selectedYearCountEra")), std::optional(QStringLiteral("holocene")));
        QCOMPARE(reopened.data(journalKey), std::optional(QByteArray(R"({"entries":[]})")));
        const auto stored = reopened.data(BrisvaneAmbientModel::cacheKey);
        QVERIFY(stored);
        // The stored record is still the earlier weather, so the refused answer reached neither
        // the model's cache nor the file.
        QCOMPARE(AmbientWeatherCache::decoded(*stored), std::optional(shown));
    }

    void withoutALocationServiceTheWeatherSaysSoAtOnce()
    {
        // The setting's reader reports true and its writer discards what it is given, so nothing
        // is stored. The factory hands each source to a parent, which owns it. This provider is
        // declared before the model that points at it, and so is destroyed after it.
        PositioningLocationProvider location({.read = [] { return std::optional(true); }, .write = [](bool) {}},
                                             [](QObject *parent) { return new NoServiceSource(parent); });
        BrisvaneAmbientModel weather(AmbientWeatherServices{
            .defaults = m_defaults.get(),
            .widgetStore = m_group.get(),
            .location = &location,
            .fetches = m_fetches.get(),
            .widgets = &m_widgets,
            .clock = [this] { return m_now; },
            .calendar = {},
        });
        weather.start();
        // Long before the request's own timeout.
        QTRY_COMPARE(weather.locationState(), BrisvaneAmbientModel::LocationState::unavailable);
        QCOMPARE(weather.statusSummary(), QStringLiteral("No location service is available on this computer."));
        // Without a position there are no coordinates to ask about, so the weather service must
        // not be contacted at all.
        QVERIFY(m_service->requests().isEmpty());
    }

    void withoutAPositionSourceNothingIsAsked()
    {
        // Changes the authorized state given by init(), and does so before the model is built.
        m_location->setAuthorization(LocationAuthorization::unavailable);
        auto weather = model();
        weather->start();
        // An explicit refresh must be held back just like the automatic start.
        weather->refresh();
        QTest::qWait(50);
        QCOMPARE(weather->statusSummary(), QStringLiteral("Local weather unavailable"));
        QVERIFY(m_service->requests().isEmpty());
        QCOMPARE(m_location->locationRequests(), 0);
    }
};

QTEST_GUILESS_MAIN(TestWeatherEndToEnd)
#include "tst_weather_end_to_end.moc"
