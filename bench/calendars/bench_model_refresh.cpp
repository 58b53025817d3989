// The calendar model's refresh for a lunation, on a store file of 10,000 events in 12
// calendars of which 500 repeat, and 500 dated reminders: fetching the events, rebuilding
// the day index (and the invitations when the store changed), then fetching the reminders.
// Goal: under 15 ms for the lunation (events, index, reminders); the parts are measured on
// their own below.

#include "calendars/BrisvaneModel.h"
#include "calendars/DayIndex.h"
#include "core/BrisvaneProjectionDelivery.h"
#include "core/DayKeys.h"
#include "platform/calendarstore/SqliteCalendarStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/workspace/Workspace.h"
#include "support/ProjectionFixtures.h"
#include "support/TenThousandEvents.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace brisvane;
using brisvane::testing::fillTenThousandEvents;

namespace {

BrisvaneModel *g_model = nullptr;

void await(QCoro::Task<> task)
{
    bool done = false;
    QEventLoop loop;
    auto wait = [&]() -> QCoro::Task<> {
        co_await task;
        done = true;
        loop.quit();
    };
    auto running = wait();
    if (!done)
        loop.exec();
}

// What the selection task does once the projection covers the day: moving between
// lunations, where the year-round invitations scan is reused.
void BM_RefreshLunation(benchmark::State &state)
{
    for (auto _ : state) {
        await(g_model->refreshCalendarEvents());
        await(g_model->refreshReminders());
    }
    state.counters["occurrences"] = static_cast<double>(g_model->allCalendarEvents().size());
    state.counters["days"] = static_cast<double>(g_model->calendarEventsByDay().size());
    state.counters["reminders"] = static_cast<double>(g_model->remindersByDay().size());
}
BENCHMARK(BM_RefreshLunation)->Unit(benchmark::kMillisecond);

// The same after the store changed: the invitations (thirteen months of all calendars)
// are scanned again.
void BM_RefreshLunationAfterStoreChange(benchmark::State &state)
{
    for (auto _ : state) {
        await(g_model->refreshCalendarEvents());
        await(g_model->refreshReminders());
        g_model->refreshInvitations();
    }
}
BENCHMARK(BM_RefreshLunationAfterStoreChange)->Unit(benchmark::kMillisecond);

void BM_RefreshEvents(benchmark::State &state)
{
    for (auto _ : state)
        await(g_model->refreshCalendarEvents());
}
BENCHMARK(BM_RefreshEvents)->Unit(benchmark::kMillisecond);

// The parts of a refresh: the store's answers for the lunation and for the invitations'
// thirteen months, and the invitation list on its own.
void BM_StoreLunationWindow(benchmark::State &state)
{
    const auto window = g_model->eventQueryInterval();
    std::size_t count = 0;
    for (auto _ : state) {
        const auto found = g_model->eventStore().events(window.start, window.end);
        count = found.size();
    }
    state.counters["occurrences"] = static_cast<double>(count);
}
BENCHMARK(BM_StoreLunationWindow)->Unit(benchmark::kMillisecond);

void BM_StoreInvitationWindow(benchmark::State &state)
{
    const Instant today = utc::instant(2025, 3, 12);
    std::size_t count = 0;
    for (auto _ : state) {
        const auto found =
            g_model->eventStore().events(today - Seconds(31 * kSecondsPerDay), today + Seconds(365 * kSecondsPerDay));
        count = found.size();
    }
    state.counters["occurrences"] = static_cast<double>(count);
}
BENCHMARK(BM_StoreInvitationWindow)->Unit(benchmark::kMillisecond);

void BM_RefreshReminders(benchmark::State &state)
{
    for (auto _ : state)
        await(g_model->refreshReminders());
}
BENCHMARK(BM_RefreshReminders)->Unit(benchmark::kMillisecond);

void BM_RefreshInvitations(benchmark::State &state)
{
    for (auto _ : state)
        g_model->refreshInvitations();
    state.counters["invitations"] = static_cast<double>(g_model->incomingInvitations().size());
}
BENCHMARK(BM_RefreshInvitations)->Unit(benchmark::kMillisecond);

void BM_RebuildDayIndex(benchmark::State &state)
{
    const auto events = g_model->allCalendarEvents();
    const auto window = g_model->eventQueryInterval();
    const CivilCalendar calendar = g_model->calendar();
    for (auto _ : state)
        benchmark::DoNotOptimize(DayIndex::events(events, window, calendar));
}
BENCHMARK(BM_RebuildDayIndex)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("BRISVANE_CALENDAR_SERVICE_URL", "http://127.0.0.1:9");
    QTemporaryDir dir;
    auto opened = SqliteCalendarStore::open(dir.filePath(QStringLiteral("calendar.sqlite")));
    if (!opened.ok())
        return 1;
    std::unique_ptr<SqliteCalendarStore> store = std::move(opened).value();
    fillTenThousandEvents(*store);

    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    RecordingWorkspace workspace;
    BrisvaneProjectionDelivery delivery(nullptr, std::nullopt);
    BrisvaneModelEnvironment environment;
    environment.store = store.get();
    environment.defaults = &defaults;
    environment.workspace = &workspace;
    environment.projectionDelivery = &delivery;
    environment.now = [] { return utc::instant(2025, 3, 12, 12); };
    environment.calendar = [] { return CivilCalendar(QTimeZone("Europe/Oslo")); };
    environment.baseline = [](Instant on) {
        return std::optional(testing::syntheticSky(QStringLiteral("2024-12-01"), 16).recentered(on));
    };
    BrisvaneModel model(environment);
    g_model = &model;
    // Let the start-up and first selection tasks finish before measuring.
    await(model.refreshCalendarEvents());
    await(model.refreshReminders());
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
