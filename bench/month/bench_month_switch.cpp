// Speed goal: switching lunation in the running window, from the toolbar's navigate call to
// the frame that shows the new lunation, in under 8.3 ms (a frame at 120 Hz). Timed by the
// scene graph's frames (frameSwapped) of an offscreen window on the software renderer, over
// the real baseline projection and the benchmarks' calendar of 10,000 events in a store file.
//
// - Window: the application's main window (toolbar, title, month grid) as the user has it.
// - Surface: the month surface alone over a calendar model, to tell the grid's share.
//
// Each run moves on through the lunations for its first half and back for the second, with a
// pause of 400 ms after each move, as a reader clicking through would (the window reads the
// next lunation ahead in that pause). The offscreen platform's 5 ms wait before a frame is
// asked for is set to none, as a real screen's next refresh would be.
//
// The time reported is the mean to the first frame of the new lunation; the counters are
// medians, which a busy machine disturbs less: "median_ms" to that frame, "values_ms" to the
// grid's new values, "sync_ms" and "render_ms" that frame's scene graph sync and render,
// "complete_ms" to the frame once the model has fetched the lunation's events and reminders,
// and "frames" the frames drawn per switch.
//
// BENCHMARK_TRACE=1 prints when each step of every switch happened (the selection, the
// model's events and reminders, the grid's values, the frames); BENCHMARK_EMPTY=1 leaves the
// calendar empty, which shows the cost of the lunation alone.

#include "BenchViews.h"
#include "app/shell/BrisvaneApplication.h"
#include "calendars/BrisvaneModel.h"
#include "core/BrisvaneProjectionDelivery.h"
#include "month/views/MonthGridModel.h"
#include "platform/calendarstore/SqliteCalendarStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/workspace/Workspace.h"
#include "support/TenThousandEvents.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;

namespace {

QTemporaryDir *g_home = nullptr;

QString storePath() { return g_home->filePath(QStringLiteral("data/Brisvane/calendar.sqlite")); }

QQuickItem *itemNamed(QQuickItem *from, const QString &name)
{
    if (from->objectName() == name)
        return from;
    for (QQuickItem *child : from->childItems())
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    return nullptr;
}

void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Switches lunation through `navigate` and times the frames of each switch.
void measureSwitches(benchmark::State &state, QQuickWindow &window, BrisvaneModel &model, MonthGridModel &grid,
                     const std::function<void(int)> &navigate)
{
    if (!model.cycle()) {
        state.SkipWithError("no lunation around today");
        return;
    }
    // On through the lunations for the first half, then back, at a reader's pace: each pause
    // leaves the window its quiet time.
    const auto iterations = static_cast<qint64>(state.max_iterations);
    qint64 done = 0;
    std::vector<double> firstFrames, values, syncs, renders, complete, frames;
    for (auto _ : state) {
        QElapsedTimer clock;
        const auto elapsed = [&] { return static_cast<double>(clock.nsecsElapsed()) / 1e6; };
        bool rebuilt = false;
        double firstFrame = -1, lastFrame = -1, valuesAt = -1;
        double syncFrom = -1, syncTo = -1, renderFrom = -1, renderTo = -1;
        int drawn = 0;
        QList<QMetaObject::Connection> connections;
        connections << QObject::connect(&grid, &MonthGridModel::valuesChanged, [&] {
            rebuilt = true;
            if (valuesAt < 0)
                valuesAt = elapsed();
        });
        const auto mark = [&](double &at) {
            return [&] {
                if (rebuilt && firstFrame < 0 && at < 0)
                    at = elapsed();
            };
        };
        connections << QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window, mark(syncFrom),
                                        Qt::DirectConnection);
        connections << QObject::connect(&window, &QQuickWindow::afterSynchronizing, &window, mark(syncTo), Qt::DirectConnection);
        connections << QObject::connect(&window, &QQuickWindow::beforeRendering, &window, mark(renderFrom), Qt::DirectConnection);
        connections << QObject::connect(&window, &QQuickWindow::afterRendering, &window, mark(renderTo), Qt::DirectConnection);
        connections << QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
            ++drawn;
            if (!rebuilt)
                return;
            rebuilt = false;
            lastFrame = elapsed();
            if (firstFrame < 0)
                firstFrame = lastFrame;
        });
        if (qEnvironmentVariableIsSet("BENCHMARK_TRACE")) {
            const auto note = [&](const char *what) { return [&, what] { fprintf(stderr, "%7.2f %s\n", elapsed(), what); }; };
            connections << QObject::connect(&model, &BrisvaneModel::selectedDateChanged, note("selected"));
            connections << QObject::connect(&model, &BrisvaneModel::calendarEventsByDayChanged, note("events"));
            connections << QObject::connect(&model, &BrisvaneModel::remindersByDayChanged, note("reminders"));
            connections << QObject::connect(&model, &BrisvaneModel::projectionChanged, note("projection"));
            connections << QObject::connect(&grid, &MonthGridModel::valuesChanged, note("values"));
            connections << QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window, note("sync"),
                                            Qt::DirectConnection);
            connections << QObject::connect(&window, &QQuickWindow::frameSwapped, note("frame"));
            fprintf(stderr, "-- %d events, %d bars, %d chips\n", int(model.allCalendarEvents().size()), grid.bars()->count(),
                    grid.chips()->count());
        }
        clock.start();
        navigate(2 * done++ < iterations ? 1 : -1);
        idle(400);
        for (const auto &connection : connections)
            QObject::disconnect(connection);
        if (firstFrame < 0) {
            state.SkipWithError("no frame drawn");
            return;
        }
        state.SetIterationTime(firstFrame / 1000);
        firstFrames.push_back(firstFrame);
        values.push_back(valuesAt);
        syncs.push_back(syncTo - syncFrom);
        renders.push_back(renderTo - renderFrom);
        complete.push_back(lastFrame);
        frames.push_back(drawn);
    }
    state.counters["median_ms"] = median(firstFrames);
    state.counters["values_ms"] = median(values);
    state.counters["sync_ms"] = median(syncs);
    state.counters["render_ms"] = median(renders);
    state.counters["complete_ms"] = median(complete);
    state.counters["frames"] = median(frames);
}

void Window(benchmark::State &state)
{
    QQmlEngine engine;
    BrisvaneApplication application(engine);
    QQuickWindow *window = testing::openMainWindow(application);
    BrisvaneRootModel *root = application.rootOf(window);
    idle(1000);
    auto *surface = itemNamed(window->contentItem(), QStringLiteral("monthView"));
    auto *grid = surface ? surface->property("grid").value<MonthGridModel *>() : nullptr;
    if (!grid) {
        state.SkipWithError("no month surface");
        return;
    }
    measureSwitches(state, *window, root->model(), *grid, [root](int step) { root->navigate(step); });
    window->close();
}
BENCHMARK(Window)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void Surface(benchmark::State &state)
{
    auto store = SqliteCalendarStore::open(storePath());
    if (!store.ok()) {
        state.SkipWithError("no store");
        return;
    }
    UserDefaults defaults{g_home->filePath(QStringLiteral("surface-defaults.json"))};
    RecordingWorkspace workspace;
    BrisvaneProjectionDelivery delivery{nullptr, std::nullopt};
    BrisvaneModelEnvironment environment;
    environment.store = store.value().get();
    environment.defaults = &defaults;
    environment.workspace = &workspace;
    environment.projectionDelivery = &delivery;
    BrisvaneModel model(std::move(environment));
    MonthGridModel grid;
    grid.setModel(&model);
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view =
        testing::createView(engine, QUrl(QStringLiteral("qrc:/Brisvane/Brisvane/month/views/MoonDesktopView.qml")),
                            {{QStringLiteral("grid"), QVariant::fromValue(&grid)}});
    view->setParentItem(window.contentItem());
    view->setSize(QSizeF(1120, 720));
    window.resize(1120, 720);
    window.show();
    idle(1000);
    measureSwitches(state, window, model, grid, [&model](int step) { model.moveCycle(step); });
    view.reset();
    grid.setModel(nullptr);
}
BENCHMARK(Surface)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen on the software renderer unless the caller chose otherwise (xvfb, a GPU).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // A frame as soon as the window asks for one: the offscreen platform otherwise waits 5 ms,
    // where a real screen's next refresh would come.
    if (!qEnvironmentVariableIsSet("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QTemporaryDir home;
    g_home = &home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
    // No projection service: the baseline covers the months switched to.
    qputenv("BRISVANE_CALENDAR_SERVICE_URL", "http://127.0.0.1:9");
    // The window's store is the benchmark's, with no first-start question over it, also where
    // the session offers the desktop's calendars.
    qputenv("BRISVANE_CALENDAR_STORE", "local");
    QGuiApplication app(argc, argv);
    // The store's folder, as the application names it.
    QCoreApplication::setApplicationName(QStringLiteral("Brisvane"));
    {
        auto opened = SqliteCalendarStore::open(storePath());
        if (!opened.ok())
            qFatal("bench store failed");
        if (!qEnvironmentVariableIsSet("BENCHMARK_EMPTY"))
            testing::fillTenThousandEvents(*opened.value());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
