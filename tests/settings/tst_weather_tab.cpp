// The Weather tab offscreen over a weather model that talks to the shared weather cache on
// 127.0.0.1: weather turned on after the location question, its status, hours and source
// texts, and turned off again.

#include "support/FakeLocationProvider.h"
#include "support/FakeWeatherService.h"
#include "support/ViewHarness.h"
#include "weather/model/BrisvaneAmbientModel.h"
#include "weather/model/WeatherServiceFetches.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Takes the place of the widget reloader the model is given and drops each request, so the tests
// touch no real widgets.
class NoReloads final : public WidgetReloader
{
public:
    void reloadTimelines(const QString &) override {}
};

// Writes an instant as ISO 8601 text, the form in which the fake service's copy carries its times.
QString isoText(Instant at) { return toDateTime(at).toString(Qt::ISODate); }

} // namespace

// Each test drives the real page and model, with fakes only at the edges: a local weather service,
// a location provider and a reloader that does nothing. init() builds the whole set anew before
// each test and cleanup() takes it down; in between, a test loads the page, clicks items by name
// and compares what is shown with the model's state.
class TstWeatherTab : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The model receives plain pointers to the objects declared before it, so they must outlive
    // it. Declared last, it is also the first to be destroyed.
    std::unique_ptr<FakeWeatherService> m_service;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<UserDefaults> m_group;
    std::unique_ptr<FakeLocationProvider> m_location;
    std::unique_ptr<WeatherServiceFetches> m_fetches;
    NoReloads m_widgets;
    std::unique_ptr<BrisvaneAmbientModel> m_weather;

    // Hands the page the model as its weather property and a null calendar. The model must exist
    // by then, so init() has to have run.
    QQuickItem *load(ViewHarness &view)
    {
        return view.load(QStringLiteral("WeatherPage.qml"),
                         {{QStringLiteral("weather"), QVariant::fromValue<QObject *>(m_weather.get())},
                          {QStringLiteral("calendar"), QVariant::fromValue<QObject *>(nullptr)}},
                         QSize(680, 1400));
    }

    int hourCells(ViewHarness &view)
    {
        // A repeater that can't be found gives -1, which keeps an absent section apart from one
        // with zero hours.
        QObject *repeater = view.find(QStringLiteral("hourCells"));
        return repeater ? repeater->property("count").toInt() : -1;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // One reading of the clock serves the forecast and the copy's times, so they can't
        // disagree about the current hour.
        const Instant now = currentInstant();
        m_service = std::make_unique<FakeWeatherService>();
        QVERIFY(m_service->listen());
        m_service->setForecastDocument(FakeWeatherService::forecastFromThisHour(now));
        FakeWeatherService::Copy copy;
        // The copy is ten minutes old, due for revalidation in five and expires in twenty, so it
        // stays fresh for the length of a test and the page reads "Forecast available".
        copy.fetchedAt = isoText(now - Seconds(600));
        copy.expiresAt = isoText(now + Seconds(1200));
        copy.revalidateAfter = isoText(now + Seconds(300));
        m_service->setCopy(copy);
        // Set before the fetches and the model are made, so that they find the local service
        // rather than a real one.
        qputenv("BRISVANE_WEATHER_SERVICE_URL", m_service->baseUrl().toEncoded());
        // The folder lives as long as the test object, so settings saved by one test, such as
        // weather turned on, would otherwise reach the next.
        QFile::remove(m_dir.filePath(QStringLiteral("standard.json")));
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("standard.json")));
        m_group = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("group.json")));
        // Starts unanswered, which is what makes the page put its own location question first.
        m_location = std::make_unique<FakeLocationProvider>(LocationAuthorization::notDetermined);
        m_location->setAnswer(FakeLocationProvider::Answer(LocationCoordinate{.latitude = 59.91236, .longitude = 10.75234}));
        m_fetches = std::make_unique<WeatherServiceFetches>();
        // Replaces the client's waits with a pause that ends at once and returns true, so the
        // tests don't spend real time on them.
        m_fetches->client().setPause([](std::chrono::milliseconds, std::stop_token) -> QCoro::Task<bool> { co_return true; });
        // The model borrows these pointers and the locals above keep ownership. The secrets
        // pointer is null, and the clock and calendar are left empty.
        m_weather = std::make_unique<BrisvaneAmbientModel>(AmbientWeatherServices{
            .defaults = m_defaults.get(),
            .widgetStore = m_group.get(),
            .location = m_location.get(),
            .fetches = m_fetches.get(),
            .widgets = &m_widgets,
            .secrets = nullptr,
            .clock = {},
            .calendar = {},
        });
    }

    // Taken down from the user to the used: the model goes first because it points at the fetches
    // and the location, and the service goes last. The two stores stay until the next init()
    // replaces them.
    void cleanup()
    {
        m_weather.reset();
        m_fetches.reset();
        m_location.reset();
        m_service.reset();
    }

    void offItShowsTheStatusPrivacyAndSources()
    {
        ViewHarness view(QStringLiteral("settings/views/"));
        QVERIFY(load(view));
        QCOMPARE(view.text("weatherStatus"), QStringLiteral("Local weather off"));
        QVERIFY(view.shows("locationMark"));
        QVERIFY(!view.shows("conditionMark"));
        QVERIFY(!view.shows("cacheLine"));
        QCOMPARE(view.text("useWeatherButton"), QStringLiteral("Use local atmosphere"));
        QVERIFY(!view.shows("clearCacheButton"));
        QVERIFY(!view.shows("turnOffButton"));
        QVERIFY(!view.shows("nextHoursSection"));
        QVERIFY(view.text("weatherPrivacy").startsWith("Local forecasts come from MET Norway (Yr)"));
        QCOMPARE(view.text("sourceLink0"), QStringLiteral("Weather data by MET Norway"));
        QCOMPARE(view.text("sourceLink1"), QStringLiteral("MET Weather API terms"));
        QCOMPARE(view.text("sourceLink2"), QStringLiteral("Creative Commons BY 4.0"));

        // Connected by signal name, looked up at run time, and made before the click so that the
        // one emission is counted. The page only reports the link, so no browser has to open.
        QSignalSpy opened(view.root(), SIGNAL(linkActivated(QUrl)));
        view.click(view.item("sourceLink2"));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toUrl().path(), QStringLiteral("/licenses/by/4.0/"));
    }

    void turnedOnAfterTheLocationQuestionAndOffAgain()
    {
        ViewHarness view(QStringLiteral("settings/views/"));
        QVERIFY(load(view));

        // Nothing is asked of the device before the user says yes.
        view.click(view.item("useWeatherButton"));
        QVERIFY(view.shows("locationConsent"));
        // The first click only opens the question; the model stays off and the provider has not
        // been asked.
        QVERIFY(!m_weather->isEnabled());
        QCOMPARE(m_location->permissionRequests(), 0);
        view.click(view.item("allowLocationButton"));
        QVERIFY(!view.shows("locationConsent"));
        QVERIFY(m_weather->isEnabled());

        // Turning on takes effect at once, but the forecast arrives through the event loop. Both
        // conditions are needed, since a snapshot alone doesn't show that fetching has ended.
        QTRY_VERIFY(m_weather->hasSnapshot() && !m_weather->isFetching());
        QCOMPARE(m_location->permissionRequests(), 1);
        view.settle();
        QCOMPARE(view.text("useWeatherButton"), QStringLiteral("Refresh local atmosphere"));
        QCOMPARE(view.text("weatherStatus"), m_weather->statusSummary());
        // The line above only shows that page and model agree, which two empty texts would also
        // do; the wind unit shows that there is a real summary.
        QVERIFY(view.text("weatherStatus").contains(QStringLiteral(" m/s")));
        QVERIFY(view.shows("conditionMark"));
        QVERIFY(!view.shows("locationMark"));
        QCOMPARE(view.text("cacheLine"), QStringLiteral("Forecast available"));
        QVERIFY(view.shows("clearCacheButton"));
        QVERIFY(view.shows("turnOffButton"));
        QVERIFY(view.shows("nextHoursSection"));
        // The page shows at most 8 hours, or as many as the forecast has: 5 entries would give 5
        // cells.
        QCOMPARE(hourCells(view), int(std::min<qsizetype>(8, m_weather->forecast().size())));
        QVERIFY(view.text("hourTemperature").endsWith(QStringLiteral("°")));

        // Refreshing with a yes on record asks nothing more.
        view.click(view.item("useWeatherButton"));
        QVERIFY(!view.shows("locationConsent"));

        // Waits for the refresh to end, so its answer can't arrive in the middle of the checks
        // after turning off.
        QTRY_VERIFY(!m_weather->isFetching());
        view.click(view.item("turnOffButton"));
        view.settle();
        QVERIFY(!m_weather->isEnabled());
        QCOMPARE(view.text("weatherStatus"), QStringLiteral("Local weather off"));
        QCOMPARE(view.text("useWeatherButton"), QStringLiteral("Use local atmosphere"));
        QVERIFY(view.shows("locationMark"));
        QVERIFY(!view.shows("cacheLine"));
        QVERIFY(!view.shows("clearCacheButton"));
        QVERIFY(!view.shows("turnOffButton"));
        QVERIFY(!view.shows("nextHoursSection"));
    }

    // Declining must leave no trace: the question closes, the model stays off and the device's
    // permission is never requested.
    void notNowLeavesWeatherOff()
    {
        ViewHarness view(QStringLiteral("settings/views/"));
        QVERIFY(load(view));
        view.click(view.item("useWeatherButton"));
        view.click(view.item("declineLocationButton"));
        QVERIFY(!view.shows("locationConsent"));
        QVERIFY(!m_weather->isEnabled());
        QCOMPARE(m_location->permissionRequests(), 0);
        QCOMPARE(view.text("weatherStatus"), QStringLiteral("Local weather off"));
    }

    void clearingTheCacheKeepsWeatherOn()
    {
        // Must come before the click: with permission already given the page skips its question
        // and the click turns weather on directly.
        m_location->setAuthorization(LocationAuthorization::authorized);
        ViewHarness view(QStringLiteral("settings/views/"));
        QVERIFY(load(view));
        view.click(view.item("useWeatherButton"));
        QVERIFY(!view.shows("locationConsent"));
        QTRY_VERIFY(m_weather->hasSnapshot() && !m_weather->isFetching());
        view.click(view.item("clearCacheButton"));
        view.settle();
        // Clearing drops the saved forecast but not the choice to use weather. The hours and the
        // clear button go and the location mark returns, while the turn-off button stays.
        QVERIFY(m_weather->isEnabled());
        QVERIFY(!view.shows("clearCacheButton"));
        QVERIFY(!view.shows("nextHoursSection"));
        QVERIFY(view.shows("locationMark"));
        QVERIFY(view.shows("turnOffButton"));
    }
};

QTEST_MAIN(TstWeatherTab)
#include "tst_weather_tab.moc"
