// Event search speed goals, on a store file of 10,000 events in 12 calendars of which 500
// repeat: one calendar-year page with titles only, and the default search (five yearly
// windows, every field) for a common word, to its first page and to its last.

#include "calendars/EventSearch.h"
#include "calendars/EventSearchReader.h"
#include "core/DayKeys.h"
#include "platform/calendarstore/SqliteCalendarStore.h"
#include "support/TenThousandEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace brisvane;
using brisvane::testing::fillTenThousandEvents;

namespace {

using PageResult = Result<EventSearchReader::Page, EventSearchFailure>;

std::unique_ptr<SqliteCalendarStore> g_store;
QSet<QString> g_calendars;

PageResult awaitPage(QCoro::Task<PageResult> task)
{
    std::optional<PageResult> out;
    QEventLoop loop;
    auto wait = [&]() -> QCoro::Task<> {
        out.emplace(co_await task);
        loop.quit();
    };
    auto running = wait();
    if (!out)
        loop.exec();
    return std::move(*out);
}

void fill(CalendarStore &store)
{
    fillTenThousandEvents(store);
    for (const auto &c : store.calendars(EntityType::event))
        g_calendars.insert(c.calendarIdentifier);
}

// (a) One calendar-year page with titles only, as title suggestions read it: the same window
// again on the same reader (the store has kept what it expanded) ...
void BM_PageYearTitlesOnly(benchmark::State &state)
{
    EventSearchReader reader(*g_store);
    const DateInterval year{utc::instant(2025, 1, 1), utc::instant(2026, 1, 1)};
    std::size_t hits = 0;
    for (auto _ : state) {
        const PageResult page = awaitPage(reader.page(QStringLiteral("review"), year, g_calendars, true));
        if (!page.ok())
            state.SkipWithError("page failed");
        hits = page->size();
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_PageYearTitlesOnly)->Unit(benchmark::kMillisecond);

// ... and on a new reader, whose connection has read nothing yet.
void BM_PageYearTitlesOnlyNewReader(benchmark::State &state)
{
    const DateInterval year{utc::instant(2025, 1, 1), utc::instant(2026, 1, 1)};
    for (auto _ : state) {
        EventSearchReader reader(*g_store);
        if (!awaitPage(reader.page(QStringLiteral("review"), year, g_calendars, true)).ok())
            state.SkipWithError("page failed");
    }
}
BENCHMARK(BM_PageYearTitlesOnlyNewReader)->Unit(benchmark::kMillisecond)->Iterations(10);

// (b) The default search: two calendar years back to two ahead, five windows read one after
// the other with every field, on one reader as the calendar model keeps it. The iteration
// time runs to the last page; first_page_ms is the time to the first.
void BM_DefaultSearch(benchmark::State &state)
{
    EventSearchReader reader(*g_store);
    const CivilCalendar calendar(QTimeZone("Europe/Oslo"));
    const Instant now = utc::instant(2025, 6, 15, 12);
    const auto windows = EventSearch::windows(*calendar.addingYears(now, -2), *calendar.addingYears(now, 2), calendar);
    double firstPageMs = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        hits = 0;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const PageResult page = awaitPage(reader.page(QStringLiteral("review"), windows[i], g_calendars));
            if (!page.ok())
                state.SkipWithError("page failed");
            if (i == 0)
                firstPageMs += static_cast<double>(timer.nsecsElapsed()) / 1e6;
            hits += page->size();
        }
    }
    state.counters["windows"] = static_cast<double>(windows.size());
    state.counters["first_page_ms"] = benchmark::Counter(firstPageMs, benchmark::Counter::kAvgIterations);
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_DefaultSearch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    auto opened = SqliteCalendarStore::open(dir.filePath(QStringLiteral("calendar.sqlite")));
    if (!opened.ok())
        return 1;
    g_store = std::move(opened).value();
    fill(*g_store);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_store.reset();
    benchmark::Shutdown();
    return 0;
}
