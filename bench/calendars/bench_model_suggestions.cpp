// Previous-event suggestions as the editor asks for them after its pause: the calendar
// model's title search over the four years up to now, ranked and de-duplicated, on a store
// file of 10,000 events in 12 calendars of which 500 repeat. Times run from the question to
// the ranked answer.

#include "ModelBenchWindow.h"
#include "platform/calendarstore/SqliteCalendarStore.h"
#include "support/TaskRunner.h"
#include "support/TenThousandEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace brisvane;

namespace {

std::unique_ptr<SqliteCalendarStore> g_store;
QTemporaryDir *g_dir = nullptr;

struct Window : testing::ModelBenchWindow
{
    Window()
        : ModelBenchWindow(*g_store, g_dir->path())
    {
        settle();
    }
};

// One lookup; `query` as typed into a new event's title.
void BM_TitleSuggestions(benchmark::State &state, const char *query)
{
    Window window;
    const QString q = QString::fromUtf8(query);
    std::size_t found = 0;
    // Warm up: the reader opens its connection on the first page.
    found = testing::runTask(window.model->titleSuggestions(q)).value().size();
    for (auto _ : state) {
        auto answer = testing::runTask(window.model->titleSuggestions(q));
        if (!answer.ok())
            state.SkipWithError("lookup failed");
        found = answer.value().size();
    }
    state.counters["suggestions"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_TitleSuggestions, two_letters, "re")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_TitleSuggestions, word, "review")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_TitleSuggestions, accented, "blot")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_TitleSuggestions, nothing_found, "zebra")->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv) { return testing::runOverTenThousandEvents(argc, argv, g_store, g_dir); }
