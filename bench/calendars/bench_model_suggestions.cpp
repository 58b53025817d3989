// Previous-event suggestions as the editor asks for them after its pause: the calendar
// model's title search over the four years up to now, ranked and de-duplicated, on a store
// file of 10,000 events in 12 calendars of which 500 repeat. Times run from the question to
// the ranked answer.

#include "calendars/BrisvaneModel.h"
#include "core/BrisvaneProjectionDelivery.h"
#include "core/DayKeys.h"
#include "platform/calendarstore/SqliteCalendarStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/workspace/Workspace.h"
#include "support/ProjectionFixtures.h"
#include "support/TaskRunner.h"
#include "support/TenThousandEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace brisvane;
using brisvane::testing::fillTenThousandEvents;

namespace {

std::unique_ptr<SqliteCalendarStore> g_store;
QTemporaryDir *g_dir = nullptr;

// A model as a window holds it, at noon on 15 June 2025 in Oslo.
struct Window
{
    UserDefaults defaults{g_dir->filePath(QStringLiteral("defaults.json"))};
    RecordingWorkspace workspace;
    BrisvaneProjectionDelivery delivery{nullptr, std::nullopt};
    std::unique_ptr<BrisvaneModel> model;

    Window()
    {
        BrisvaneModelEnvironment environment;
        environment.store = g_store.get();
        environment.defaults = &defaults;
        environment.workspace = &workspace;
        environment.projectionDelivery = &delivery;
        environment.now = [] { return utc::instant(2025, 6, 15, 10); };
        environment.calendar = [] { return CivilCalendar(QTimeZone("Europe/Oslo")); };
        // A baseline that holds the month: nothing is downloaded.
        environment.baseline = [](Instant) {
            return std::optional(testing::syntheticSky(QStringLiteral("2024-12-01"), 16, QStringLiteral("2025-06-15")));
        };
        model = std::make_unique<BrisvaneModel>(std::move(environment));
        settle();
    }

    // Lets the start-up and selection tasks (projection, events, reminders) finish, so that
    // their store reads do not fall into a measured search.
    void settle()
    {
        bool fetched = false;
        QElapsedTimer quiet;
        quiet.start();
        const auto busy = [&] { quiet.restart(); };
        auto a = QObject::connect(model.get(), &BrisvaneModel::allCalendarEventsChanged, [&] {
            fetched = true;
            busy();
        });
        auto b = QObject::connect(model.get(), &BrisvaneModel::remindersByDayChanged, busy);
        while (!fetched || quiet.elapsed() < 300) {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QObject::disconnect(a);
        QObject::disconnect(b);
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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    auto opened = SqliteCalendarStore::open(dir.filePath(QStringLiteral("calendar.sqlite")));
    if (!opened.ok())
        return 1;
    g_store = std::move(opened).value();
    fillTenThousandEvents(*g_store);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_store.reset();
    benchmark::Shutdown();
    return 0;
}
