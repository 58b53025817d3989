// Start-up of the application on the 2000-2050 baseline and a calendar store of 10,000
// events (500 of them repeating), with its data, settings and caches in a folder of its own.
// Goals: the first window drawn within 1 s of a cold start of `brisvane --screenshot`, and
// the start-up work on the main thread before the first frame within 300 ms.
//
// - ColdStartScreenshot: the whole program run as a new process, from exec to its exit;
//   this includes the 200 ms the screenshot waits after the first frame and the PNG save.
//   Its counter first_frame_ms is the time from exec to the first drawn frame.
// - FirstWindowInProcess: this process's own start, measured once from before the
//   application object to the first frame: platform, QML engine, calendar store, the
//   window's models (the baseline read), the views and the first frame.
// - NewWindow: a further main window (New Window) until its first frame.
// - RootModels: one window's models alone (store open, baseline, settings).

#include "app/shell/BrisvaneApplication.h"
#include "core/DayKeys.h"
#include "platform/calendarstore/SqliteCalendarStore.h"
#include "support/TenThousandEvents.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using brisvane::testing::fillTenThousandEvents;

namespace {

QTemporaryDir *g_home = nullptr;
double g_applicationMs = 0; // constructing the application object, measured in main

QString homePath(const char *sub) { return g_home->filePath(QString::fromLatin1(sub)); }

// The benchmarks' calendar of 10,000 events, in the application's own store file.
void fillStore()
{
    auto opened = SqliteCalendarStore::open(homePath("data") + QStringLiteral("/Brisvane/calendar.sqlite"));
    if (!opened.ok())
        qFatal("bench store failed");
    fillTenThousandEvents(*opened.value());
}

// Opens a main window and waits for its first frame; the milliseconds it took.
double openWindowUntilDrawn(BrisvaneApplication &scene)
{
    QElapsedTimer timer;
    timer.start();
    QQuickWindow *window = scene.openWindow();
    if (!window)
        qFatal("no window");
    QSignalSpy drawn(window, &QQuickWindow::frameSwapped);
    if (!drawn.wait(10000))
        qFatal("no frame");
    const double ms = timer.nsecsElapsed() / 1e6;
    window->close();
    return ms;
}

void ColdStartScreenshot(benchmark::State &state)
{
    double firstFrameMs = 0;
    for (auto _ : state) {
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), homePath("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), homePath("config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), homePath("cache"));
        env.insert(QStringLiteral("BRISVANE_CALENDAR_SERVICE_URL"), QStringLiteral("http://127.0.0.1:9"));
        // The render loop's own timing line marks each drawn frame on stderr.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.time.renderloop=true"));
        app.setProcessEnvironment(env);
        app.setReadChannel(QProcess::StandardError);
        QElapsedTimer timer;
        timer.start();
        app.start(QStringLiteral(BRISVANE_BUILD_DIR "/bin/brisvane"), {QStringLiteral("--screenshot"), homePath("shot.png")});
        double frameMs = -1;
        QByteArray seen;
        while (frameMs < 0 && app.waitForReadyRead(30000)) {
            seen += app.readAllStandardError();
            if (seen.contains("Frame rendered"))
                frameMs = timer.nsecsElapsed() / 1e6;
        }
        if (frameMs < 0 || !app.waitForFinished(30000) || app.exitCode() != 0)
            qFatal("the application did not draw its window");
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        firstFrameMs += frameMs;
    }
    state.counters["first_frame_ms"] = benchmark::Counter(firstFrameMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(ColdStartScreenshot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

QQmlEngine *g_engine = nullptr;
BrisvaneApplication *g_scene = nullptr;

void FirstWindowInProcess(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        g_engine = new QQmlEngine;
        g_scene = new BrisvaneApplication(*g_engine);
        const double sceneMs = timer.nsecsElapsed() / 1e6;
        const double windowMs = openWindowUntilDrawn(*g_scene);
        state.SetIterationTime((g_applicationMs + sceneMs + windowMs) / 1e3);
        state.counters["application_ms"] = g_applicationMs;
        state.counters["engine_and_store_ms"] = sceneMs;
        state.counters["window_to_frame_ms"] = windowMs;
    }
}
// Only the first window of a process is cold.
BENCHMARK(FirstWindowInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void NewWindow(benchmark::State &state)
{
    if (!g_scene) {
        g_engine = new QQmlEngine;
        g_scene = new BrisvaneApplication(*g_engine);
    }
    for (auto _ : state)
        state.SetIterationTime(openWindowUntilDrawn(*g_scene) / 1e3);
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
        BrisvaneRootState root(environment);
        benchmark::DoNotOptimize(root.headerTitle());
    }
}
BENCHMARK(RootModels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir home;
    g_home = &home;
    qputenv("XDG_DATA_HOME", homePath("data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", homePath("config").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", homePath("cache").toLocal8Bit());
    qputenv("BRISVANE_CALENDAR_SERVICE_URL", "http://127.0.0.1:9");

    QElapsedTimer timer;
    timer.start();
    QGuiApplication app(argc, argv);
    g_applicationMs = timer.nsecsElapsed() / 1e6;
    fillStore();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_scene;
    delete g_engine;
    return 0;
}
