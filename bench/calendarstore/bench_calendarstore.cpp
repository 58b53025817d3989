// The calendar store's speed goals, on a file of 10,000 events in 12 calendars of which 500
// repeat (counted rules from 1990, unbounded rules): a six-week window (read before, in a year
// never read, paging by a lunation), search pages of a calendar year (on a reader that read it
// before, on a new reader, five years in a row), one committed save, and opening the store.
#include "core/DayKeys.h"
#include "platform/calendarstore/SqliteCalendarStore.h"
#include "support/TenThousandEvents.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace brisvane;
using brisvane::testing::fillTenThousandEvents;

namespace {

QTemporaryDir *g_dir = nullptr;
std::unique_ptr<SqliteCalendarStore> g_store;

QString storePath() { return g_dir->filePath(QStringLiteral("calendar.sqlite")); }

long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    f.open(QIODevice::ReadOnly);
    const auto parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

void BM_OccurrencesSixWeeks(benchmark::State &state)
{
    const Instant start = utc::instant(2025, 3, 1);
    std::size_t count = 0;
    for (auto _ : state) {
        auto found = g_store->events(start, start + Seconds(42 * kSecondsPerDay));
        count = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["occurrences"] = static_cast<double>(count);
}
BENCHMARK(BM_OccurrencesSixWeeks)->Unit(benchmark::kMillisecond);

// Every iteration a six-week window of a year not read before: nothing expanded is reused
// and no expansion goes on from the last window.
void BM_OccurrencesSixWeeksCold(benchmark::State &state)
{
    int step = 0;
    for (auto _ : state) {
        const int year = 2040 + (step * 37) % 60;
        const Instant start = utc::instant(year, 1 + step++ % 12, 3);
        benchmark::DoNotOptimize(g_store->events(start, start + Seconds(42 * kSecondsPerDay)));
    }
}
BENCHMARK(BM_OccurrencesSixWeeksCold)->Unit(benchmark::kMillisecond)->Iterations(60);

// Paging forward one lunation at a time, as the month grid does: each window overlaps the last.
void BM_OccurrencesNextLunation(benchmark::State &state)
{
    int step = 0;
    for (auto _ : state) {
        const Instant start = utc::instant(2032, 1, 1) + Seconds(29.53 * kSecondsPerDay * step++);
        benchmark::DoNotOptimize(g_store->events(start, start + Seconds(42 * kSecondsPerDay)));
    }
}
BENCHMARK(BM_OccurrencesNextLunation)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_SearchPageYearTitlesOnly(benchmark::State &state)
{
    auto reader = g_store->openReader();
    QSet<QString> ids;
    for (const auto &c : g_store->calendars(EntityType::event))
        ids.insert(c.calendarIdentifier);
    const Instant start = utc::instant(2025, 1, 1), end = utc::instant(2026, 1, 1);
    int seen = 0;
    for (auto _ : state) {
        std::stop_source stop;
        auto page = reader->run([&](const CalendarStoreConnection &c) {
            QStringList titles;
            int visited = 0;
            c.enumerateEvents(start, end, ids, stop.get_token(), [&](const StoreEvent &e) {
                ++visited;
                if (e.start < end && e.status != EventStatus::canceled && e.title &&
                    e.title->contains(QLatin1String("review"), Qt::CaseInsensitive))
                    titles << *e.title;
            });
            return std::make_pair(visited, titles.size());
        });
        page.waitForFinished();
        seen = page.result().first;
    }
    state.counters["occurrences"] = seen;
}
BENCHMARK(BM_SearchPageYearTitlesOnly)->Unit(benchmark::kMillisecond);

// A calendar year read on a reader that has read nothing yet: a new connection, so nothing
// decoded or expanded is reused.
void BM_SearchPageYearNewReader(benchmark::State &state)
{
    QSet<QString> ids;
    for (const auto &c : g_store->calendars(EntityType::event))
        ids.insert(c.calendarIdentifier);
    const Instant start = utc::instant(2025, 1, 1), end = utc::instant(2026, 1, 1);
    int seen = 0;
    for (auto _ : state) {
        auto reader = g_store->openReader();
        auto page = reader->run([&](const CalendarStoreConnection &c) {
            int visited = 0;
            c.enumerateEvents(start, end, ids, {}, [&](const StoreEvent &) { ++visited; });
            return visited;
        });
        page.waitForFinished();
        seen = page.result();
    }
    state.counters["occurrences"] = seen;
}
BENCHMARK(BM_SearchPageYearNewReader)->Unit(benchmark::kMillisecond)->Iterations(20);

// Five calendar years one after the other on one reader, every occurrence visited, as a
// search from two years back to two ahead reads them; first_page_ms is the first year's.
void BM_SearchFiveYears(benchmark::State &state)
{
    auto reader = g_store->openReader();
    double firstMs = 0;
    int seen = 0;
    for (auto _ : state) {
        seen = 0;
        for (int year = 2023; year <= 2027; ++year) {
            const auto began = std::chrono::steady_clock::now();
            const Instant start = utc::instant(year, 1, 1), end = utc::instant(year + 1, 1, 1);
            auto page = reader->run([&](const CalendarStoreConnection &c) {
                int visited = 0;
                c.enumerateEvents(start, end, {}, {}, [&](const StoreEvent &) { ++visited; });
                return visited;
            });
            page.waitForFinished();
            seen += page.result();
            if (year == 2023)
                firstMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        }
    }
    state.counters["occurrences"] = seen;
    state.counters["first_page_ms"] = benchmark::Counter(firstMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SearchFiveYears)->Unit(benchmark::kMillisecond);

void BM_SaveEventCommitted(benchmark::State &state)
{
    const QString calendar = g_store->defaultCalendarForNewEvents()->calendarIdentifier;
    int n = 0;
    for (auto _ : state) {
        StoreEvent e;
        e.calendarIdentifier = calendar;
        e.title = QStringLiteral("saved %1").arg(n);
        e.start = utc::instant(2026, 1, 1) + Seconds(3600.0 * n++);
        e.end = e.start + Seconds(3600);
        e.timeZone = QStringLiteral("Europe/Oslo");
        if (!g_store->saveEvent(e, Span::thisEvent).ok())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveEventCommitted)->Unit(benchmark::kMillisecond);

void BM_OpenStore(benchmark::State &state)
{
    for (auto _ : state) {
        auto opened = SqliteCalendarStore::open(storePath());
        if (!opened.ok())
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(opened.value()->calendars(EntityType::event));
    }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

// Resident memory before and after many window queries: it must not grow with them.
void BM_MemoryOverRepeatedQueries(benchmark::State &state)
{
    const Instant start = utc::instant(2025, 3, 1);
    for (int i = 0; i < 20; ++i)
        g_store->events(start, start + Seconds(42 * kSecondsPerDay));
    const long before = residentKiB();
    for (auto _ : state)
        for (int i = 0; i < 500; ++i)
            benchmark::DoNotOptimize(g_store->events(start, start + Seconds(42 * kSecondsPerDay)));
    state.counters["rss_before_KiB"] = static_cast<double>(before);
    state.counters["rss_after_KiB"] = static_cast<double>(residentKiB());
}
BENCHMARK(BM_MemoryOverRepeatedQueries)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    {
        auto opened = SqliteCalendarStore::open(storePath());
        if (!opened.ok())
            return 1;
        g_store = std::move(opened).value();
        fillTenThousandEvents(*g_store);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_store.reset();
    benchmark::Shutdown();
    return 0;
}
