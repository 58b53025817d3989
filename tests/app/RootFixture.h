#pragma once

// A main window's root over an in-memory store, a defaults file of the test's own, a fixed
// clock and a synthetic sky (the lunations of 2025 and 2026), with stand-ins for the account,
// the weather and the settings panel that count what they are asked.

#include "app/shell/BrisvaneRootModel.h"
#include "app/shell/CalendarAppearance.h"
#include "app/shell/EffectiveAppearance.h"
#include "calendars/ModelCoreFixture.h"
#include "core/BrisvaneProjectionDelivery.h"

#include <QTemporaryDir>

namespace brisvane::testing {

class CountingWeather final : public AmbientWeather
{
public:
    int starts = 0;
    int refreshes = 0;
    int configured = 0;
    double delay = kDefaultRefreshDelay;

    QList<BrisvaneWeatherForecastPoint> forecast() const override { return {}; }
    std::optional<BrisvaneWeatherForecastPoint> representativeWeather(Instant, const CivilCalendar &) const override
    {
        return std::nullopt;
    }
    std::optional<BrisvaneDayCelestialContext> celestialContext(Instant) const override { return std::nullopt; }
    void ensureCelestialContexts(const QList<Instant> &) override {}
    void configureWeatherAccess(CalendarIdentityService &) override { ++configured; }
    void start() override { ++starts; }
    void refreshIfAuthorized() override { ++refreshes; }
    double automaticRefreshDelay() const override { return delay; }
};

class CountingAccount final : public CalendarIdentityService
{
public:
    int configured = 0;
    int changes = 0;
    int synchronizations = 0;
    Read read;
    Apply apply;

    void configure(Read r, Apply a) override
    {
        ++configured;
        read = std::move(r);
        apply = std::move(a);
    }
    void localSettingsChanged() override { ++changes; }
    QCoro::Task<> synchronize() override
    {
        ++synchronizations;
        co_return;
    }
};

class CountingSettingsWindow final : public SettingsWindowController
{
public:
    explicit CountingSettingsWindow(int *shows)
        : m_shows(shows)
    {
    }
    void show() override { ++*m_shows; }

private:
    int *m_shows;
};

class RootHarness
{
    // First, so the stores exist before the holders built on them.
    QTemporaryDir m_dir;
    UserDefaults m_defaults;
    UserDefaults m_group;
    RecordingWorkspace m_workspace;
    BrisvaneProjectionDelivery m_delivery;

public:
    RootHarness()
        : m_defaults(m_dir.filePath(QStringLiteral("standard.json")))
        , m_group(m_dir.filePath(QStringLiteral("group.json")))
        , m_delivery(nullptr, std::nullopt)
        , appearance(m_group, effective)
    {
        if (!qEnvironmentVariableIsSet("BRISVANE_CALENDAR_SERVICE_URL"))
            qputenv("BRISVANE_CALENDAR_SERVICE_URL", "http://127.0.0.1:9");
        m_delivery.setRequestTimeout(std::chrono::milliseconds(2000));
        effective.setSystemSchemeOverride(BrisvaneColorScheme::light);
    }

    MemoryStore store;
    // The store the window reads and writes: `store` unless a test gives it another.
    CalendarStore *calendarStore = &store;
    // The location fields' place search; none gives the application's gazetteer.
    std::function<std::shared_ptr<PlaceSearch>()> makePlaceSearch;
    EffectiveAppearance effective;
    CalendarAppearance appearance;
    Instant now = utc::instant(2025, 6, 10, 16);
    CountingWeather *weather = nullptr;
    // The window's weather; none gives a CountingWeather that answers nothing.
    std::function<std::unique_ptr<AmbientWeather>(UserDefaults &)> makeWeather;
    // The stories; none (every story missing) unless a test gives a catalogue.
    const CalendarLoreCatalogue *loreCatalogue = nullptr;
    CountingAccount *account = nullptr;
    // The window's account; none gives a CountingAccount.
    std::function<std::unique_ptr<CalendarIdentityService>()> makeIdentity;
    int settingsWindowsMade = 0;
    int settingsShows = 0;
    // The application's own settings panel in place of the counting stand-in.
    bool realSettingsWindow = false;
    // The Calendar tab's choice of store; none, as when a test gives the store.
    CalendarStoreChoice *storeChoice = nullptr;

    UserDefaults &defaults() { return m_defaults; }
    UserDefaults &group() { return m_group; }
    RecordingWorkspace &workspace() { return m_workspace; }

    BrisvaneRootEnvironment environment()
    {
        BrisvaneRootEnvironment env;
        env.model.store = calendarStore;
        env.model.defaults = &m_defaults;
        env.model.workspace = &m_workspace;
        env.model.projectionDelivery = &m_delivery;
        env.model.now = [this] { return now; };
        env.model.baseline = [](Instant on) { return std::optional<BrisvaneProjection>(coreSky(on)); };
        env.defaults = &m_defaults;
        env.appearance = &appearance;
        env.effectiveAppearance = &effective;
        env.makeWeather = makeWeather ? makeWeather : [this](UserDefaults &) -> std::unique_ptr<AmbientWeather> {
            auto w = std::make_unique<CountingWeather>();
            weather = w.get();
            return w;
        };
        env.makeIdentity = makeIdentity ? makeIdentity : [this]() -> std::unique_ptr<CalendarIdentityService> {
            auto a = std::make_unique<CountingAccount>();
            account = a.get();
            return a;
        };
        env.makePlaceSearch = makePlaceSearch;
        env.loreCatalogue = loreCatalogue;
        env.storeChoice = storeChoice;
        if (!realSettingsWindow)
            env.makeSettingsWindow = [this]() -> std::unique_ptr<SettingsWindowController> {
                ++settingsWindowsMade;
                return std::make_unique<CountingSettingsWindow>(&settingsShows);
            };
        return env;
    }

    BrisvaneRootModel &make()
    {
        m_root = std::make_unique<BrisvaneRootModel>(environment());
        settle();
        return *m_root;
    }
    BrisvaneRootModel &root() const { return *m_root; }
    // The root's own deferred work (the settings check, the creation flow) has no idle state
    // to wait on yet: a few turns for it, then the calendar model's tasks to their end.
    void settle()
    {
        for (int i = 0; i < 12; ++i)
            QTest::qWait(2);
        QTRY_VERIFY(m_root->model().idle());
    }
    void destroy() { m_root.reset(); }

private:
    std::unique_ptr<BrisvaneRootModel> m_root;
};

} // namespace brisvane::testing
