// The calendar model's default event search (two calendar years back to two ahead: five
// windows, every field) for a common word, on a store file of 10,000 events in 12
// calendars of which 500 repeat. Times run from the end of the 250 ms pause to the first
// page the model publishes (first_page_ms) and to the last (the iteration time).

#include "ModelBenchWindow.h"
#include "platform/calendarstore/SqliteCalendarStore.h"
#include "support/TenThousandEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace brisvane;

namespace {

constexpr double kPauseMs = 250;

std::unique_ptr<SqliteCalendarStore> g_store;
QTemporaryDir *g_dir = nullptr;

// A model as a window holds it, with the search panel's common word typed.
struct Window : testing::ModelBenchWindow
{
    Window()
        : ModelBenchWindow(*g_store, g_dir->path())
    {
        model->setSearchQuery(QStringLiteral("review"));
        settle();
    }
};

struct SearchTimes
{
    double firstPageMs = 0;
    double lastPageMs = 0;
    std::vector<double> pageMs; // each window's page, from the one before
    int results = 0;
};

// One search as the panel starts it, run to its end.
SearchTimes search(BrisvaneModel &model)
{
    SearchTimes times;
    QElapsedTimer clock;
    QEventLoop loop;
    double previous = kPauseMs;
    auto pages = QObject::connect(&model, &BrisvaneModel::searchedPagesChanged, &loop, [&] {
        if (model.searchedPages() == 0)
            return;
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        times.pageMs.push_back(now - previous);
        previous = now;
    });
    auto done = QObject::connect(&model, &BrisvaneModel::isSearchingChanged, &loop, [&] {
        if (!model.isSearching())
            loop.quit();
    });
    clock.start();
    model.beginSearching();
    if (model.isSearching())
        loop.exec();
    const double endMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    QObject::disconnect(pages);
    QObject::disconnect(done);
    if (model.searchError() || model.searchedPages() != model.searchPageCount() || times.pageMs.empty())
        qFatal("search failed");
    times.firstPageMs = times.pageMs.front();
    times.lastPageMs = endMs - kPauseMs;
    times.results = static_cast<int>(model.searchResults().size());
    return times;
}

void report(benchmark::State &state, const std::vector<SearchTimes> &runs)
{
    double first = 0;
    std::vector<double> perPage(5, 0.0);
    for (const auto &run : runs) {
        first += run.firstPageMs;
        for (std::size_t i = 0; i < run.pageMs.size() && i < perPage.size(); ++i)
            perPage[i] += run.pageMs[i];
    }
    const double n = static_cast<double>(runs.size());
    state.counters["first_page_ms"] = first / n;
    for (std::size_t i = 0; i < perPage.size(); ++i)
        state.counters["page" + std::to_string(i + 1) + "_ms"] = perPage[i] / n;
    state.counters["results"] = runs.back().results;
}

// The same search again in one window: the reader's connection has read these years before.
void BM_ModelDefaultSearch(benchmark::State &state)
{
    Window window;
    search(*window.model); // warm up
    std::vector<SearchTimes> runs;
    for (auto _ : state) {
        runs.push_back(search(*window.model));
        state.SetIterationTime(runs.back().lastPageMs / 1000.0);
    }
    report(state, runs);
}
BENCHMARK(BM_ModelDefaultSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The first search of a new window, whose reader opens its connection for it.
void BM_ModelDefaultSearchNewWindow(benchmark::State &state)
{
    std::vector<SearchTimes> runs;
    for (auto _ : state) {
        state.PauseTiming();
        Window window;
        state.ResumeTiming();
        runs.push_back(search(*window.model));
        state.SetIterationTime(runs.back().lastPageMs / 1000.0);
    }
    report(state, runs);
}
BENCHMARK(BM_ModelDefaultSearchNewWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) { return testing::runOverTenThousandEvents(argc, argv, g_store, g_dir); }
