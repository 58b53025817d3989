/*
 * Checks local weather against a fake location provider and fake fetches instead of real ones.
 * With the default settings, starting the loop must leave both fakes untouched; with weather
 * switched on, it must ask for permission once and end in a forecast and a change report. Both
 * tests build the service through one fixture, then read the requests the fakes recorded.
 */
#include "account/CalendarIdentityService.h"
#include "app/shell/LocalWeather.h"
#include "app/shell/WeatherLoop.h"
#include "support/FakeLocationProvider.h"
#include "weather/FakeAmbientFetches.h"

#include <QTemporaryDir>
#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// The service is declared last, so it is destroyed first, while the settings stores and the folder
// behind them still exist.
struct Weather
{
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("standard.json"))};
    UserDefaults group{dir.filePath(QStringLiteral("group.json"))};
    FakeLocationProvider *location = nullptr;
    FakeAmbientFetches *fetches = nullptr;
    std::unique_ptr<LocalWeather> weather;

    void make()
    {
        LocalWeather::Parts parts;
        auto provider = std::make_unique<FakeLocationProvider>(LocationAuthorization::notDetermined);
        provider->setAnswer(FakeLocationProvider::Answer(LocationCoordinate{.latitude = 59.9, .longitude = 10.7}));
        // Taken before the move: afterwards the service's parts own the fake and this pointer only
        // borrows it.
        location = provider.get();
        auto answers = std::make_unique<FakeAmbientFetches>();
        fetches = answers.get();
        parts.location = std::move(provider);
        parts.fetches = std::move(answers);
        parts.widgetStore = &group;
        weather = std::make_unique<LocalWeather>(defaults, std::move(parts));
    }
};

} // namespace

class TestLocalWeather : public QObject
{
    Q_OBJECT

private slots:
    void aWindowWithTheDefaultsAsksForNothing()
    {
        Weather w;
        w.make();
        NoCalendarAccount account;
        w.weather->configureWeatherAccess(account);
        WeatherLoop loop(*w.weather);
        loop.restart(true);
        w.weather->refreshIfAuthorized();
        // Lets the event loop run, so that a request queued by the calls above would show in the
        // counts below.
        QTest::qWait(20);
        QCOMPARE(w.location->permissionRequests(), 0);
        QCOMPARE(w.location->locationRequests(), 0);
        QVERIFY(w.fetches->predictionRequests.isEmpty());
        QCOMPARE(w.weather->automaticRefreshDelay(), 10800.0);
        QCOMPARE(w.weather->model().statusSummary(), QStringLiteral("Local weather off"));
    }

    void withWeatherOnTheLoopFetchesAndTheViewsHearOfIt()
    {
        Weather w;
        // Set before make(), so the service is built with weather already on.
        w.defaults.setBool(BrisvaneAmbientModel::enabledKey, true);
        w.make();
        int changes = 0;
        w.weather->onChange([&] { ++changes; });
        WeatherLoop loop(*w.weather);
        loop.restart(true);
        QCOMPARE(w.location->permissionRequests(), 1);
        QTRY_COMPARE(w.weather->forecast().size(), 3);
        QVERIFY(changes >= 1);
        QVERIFY(w.weather->celestialContext(currentInstant()));
        QCOMPARE(w.fetches->predictionRequests.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLocalWeather)
#include "tst_local_weather.moc"
