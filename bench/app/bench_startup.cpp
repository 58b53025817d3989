// Start-up of the application on the 2000-2050 baseline and a calendar store of 10,000
// events (500 of them repeating), with its home, data, settings and caches in a folder of its
// own. Goal: the real process shows the current lunation with its events in its first frame
// within 400 ms of being started.
//
// - LaunchToFirstFrame: `brisvane --report-first-frame` run as a new process, from its start
//   to the line it prints at the first frame with the window's content (measured here, so it
//   includes the time the kernel takes to start it). The counters break that time down by
//   what the process reports of its steps, in milliseconds since it started:
//     process_start   exec and loading the libraries, until main
//     application     the Qt application object (platform, fonts)
//     qml_engine      the QML engine
//     store_open      opening the calendar store (its page check only after an unclean close)
//     views_compiled  loading the window's QML
//     window_created  the window's models (the baseline, read on a worker meanwhile: it ends at
//                     baseline_read_at) and the window's items; the lunation's events are read
//                     on a worker of their own meanwhile
//     event_query     what is left of that read, and the lunation's reminders
//     first_layout    laying the window out and building the grid at its size
//     first_frame     drawing that frame
// - NewWindow: a further main window (New Window) until its first frame with its content.
// - RootModels: one window's models alone (store open, baseline, settings).

#include "AppBenchHome.h"
#include "BenchViews.h"
#include "app/shell/BrisvaneApplication.h"
#include "platform/calendarstore/SqliteCalendarStore.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;

namespace {

brisvane::testing::AppBenchHome *g_home = nullptr;

QString homePath(const char *sub) { return g_home->path(sub); }

// "<step> <ms>" lines as the application prints them.
QHash<QByteArray, double> stepsOf(const QByteArray &report)
{
    QHash<QByteArray, double> steps;
    for (const QByteArray &line : report.split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            steps.insert(parts.at(0), parts.at(1).toDouble());
    }
    return steps;
}

void LaunchToFirstFrame(benchmark::State &state)
{
    // Each phase as the time from the step before it to its own end.
    const QList<std::pair<const char *, QByteArray>> phases{
        {"process_start", "main"},        {"application", "application"},       {"qml_engine", "engine"},
        {"store_open", "store-open"},     {"views_compiled", "views-compiled"}, {"window_created", "window-created"},
        {"event_query", "events-loaded"}, {"first_layout", "content-ready"},    {"first_frame", "first-frame"},
    };
    QHash<QByteArray, double> totals;
    double baselineRead = 0;
    double reported = 0;
    for (auto _ : state) {
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), homePath("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), homePath("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), homePath("config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), homePath("cache"));
        env.insert(QStringLiteral("BRISVANE_CALENDAR_SERVICE_URL"), QStringLiteral("http://127.0.0.1:9"));
        // The start of its own store, with no first-start question over the window.
        env.insert(QStringLiteral("BRISVANE_CALENDAR_STORE"), QStringLiteral("local"));
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        app.start(QStringLiteral(BRISVANE_BUILD_DIR "/bin/brisvane"), {QStringLiteral("--report-first-frame")});
        QByteArray out;
        double shownMs = -1;
        while (shownMs < 0 && app.waitForReadyRead(30000)) {
            out += app.readAllStandardOutput();
            if (out.contains("first-frame"))
                shownMs = timer.nsecsElapsed() / 1e6;
        }
        // Its own errors are on the error stream already.
        if (shownMs < 0 || !app.waitForFinished(30000) || app.exitCode() != 0)
            testing::stopBenchmark(QStringLiteral("the application did not draw its window"));
        out += app.readAllStandardOutput();
        state.SetIterationTime(shownMs / 1e3);

        const QHash<QByteArray, double> steps = stepsOf(out);
        double before = 0;
        for (const auto &[name, step] : phases) {
            const double at = steps.value(step, before);
            totals[name] += at - before;
            before = at;
        }
        baselineRead += steps.value("baseline-read");
        reported += steps.value("first-frame");
    }
    for (const auto &[name, step] : phases)
        state.counters[name] = benchmark::Counter(totals.value(name), benchmark::Counter::kAvgIterations);
    state.counters["baseline_read_at"] = benchmark::Counter(baselineRead, benchmark::Counter::kAvgIterations);
    state.counters["reported_first_frame"] = benchmark::Counter(reported, benchmark::Counter::kAvgIterations);
}
BENCHMARK(LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

QQmlEngine *g_engine = nullptr;
BrisvaneApplication *g_scene = nullptr;

void NewWindow(benchmark::State &state)
{
    if (!g_scene) {
        g_engine = new QQmlEngine;
        g_scene = new BrisvaneApplication(*g_engine);
        // The first window of a process is cold: not this case's concern.
        testing::openMainWindow(*g_scene);
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QQuickWindow *window = g_scene->openWindow();
        if (!window)
            testing::stopBenchmark(QStringLiteral("the main window did not open"));
        QSignalSpy shown(g_scene->rootOf(window), &BrisvaneRootModel::contentShown);
        if (!shown.wait(10000))
            qFatal("no frame");
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        window->close();
    }
}
BENCHMARK(NewWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void RootModels(benchmark::State &state)
{
    auto opened = SqliteCalendarStore::open(homePath("data") + QStringLiteral("/Brisvane/calendar.sqlite"));
    if (!opened.ok())
        qFatal("bench store failed");
    for (auto _ : state) {
        BrisvaneRootEnvironment environment;
        environment.model.store = opened.value().get();
        BrisvaneRootModel root(environment);
        benchmark::DoNotOptimize(root.headerTitle());
    }
}
BENCHMARK(RootModels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return brisvane::testing::runInAppBenchHome(argc, argv, g_home, [] {
        delete g_scene;
        delete g_engine;
    });
}
