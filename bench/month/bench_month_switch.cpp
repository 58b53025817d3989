// Speed goal: switching lunation in the running window, from the calendar model's move to the
// first frame drawn with the new lunation, in under 16 ms. Timed by the scene graph's
// frames (frameSwapped) of an offscreen window on the software renderer, over the real
// baseline projection and 500 events around today in an in-memory store.
//
// The time reported is the mean over the switches; the counters are medians, which a busy
// machine disturbs less: "median_ms" to the first frame, "values_ms" to the grid's new
// values, "sync_ms" and "render_ms" the first frame's scene graph sync and render, and
// "settled_ms" to the last frame of a switch, once the model has fetched the new lunation's
// events and reminders and the grid has drawn them.

#include "calendars/BrisvaneModel.h"
#include "core/BrisvaneProjectionDelivery.h"
#include "month/views/MonthGridModel.h"
#include "platform/calendarstore/InMemoryCalendarStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/workspace/Workspace.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;

namespace {

void seed(InMemoryCalendarStore &store)
{
    store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::fullAccess);
    store.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::fullAccess);
    const QString calendar = store.defaultCalendarForNewEvents()->calendarIdentifier;
    const QString list = store.defaultCalendarForNewReminders()->calendarIdentifier;
    const CivilCalendar local = CivilCalendar::current();
    const Instant today = local.startOfDay(currentInstant());
    QRandomGenerator random(11);
    for (int i = 0; i < 500; ++i) {
        StoreEvent e;
        e.calendarIdentifier = calendar;
        e.title = QStringLiteral("Meeting %1").arg(i);
        const Instant day = *local.startOfDayAdding(today, random.bounded(-45, 45));
        if (i < 30) { // multi-day
            e.isAllDay = i % 2 == 0;
            e.start = e.isAllDay ? day : day + Seconds(9 * 3600);
            e.end = *local.startOfDayAdding(e.start, 2 + random.bounded(4));
        } else {
            e.start = day + Seconds((8 + random.bounded(10)) * 3600);
            e.end = e.start + Seconds(3600);
        }
        store.seedEvent(e);
    }
    for (int i = 0; i < 40; ++i) {
        const CivilDate due = local.date(*local.startOfDayAdding(today, random.bounded(-45, 45)));
        StoreReminder r;
        r.calendarIdentifier = list;
        r.title = QStringLiteral("Reminder %1").arg(i);
        DateComponents components;
        components.year = static_cast<int>(due.year);
        components.month = due.month;
        components.day = due.day;
        r.dueDateComponents = components;
        store.seedReminder(r);
    }
}

struct Window
{
    QTemporaryDir folder;
    InMemoryCalendarStore store;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    RecordingWorkspace workspace;
    BrisvaneProjectionDelivery delivery{nullptr, std::nullopt};
    std::unique_ptr<BrisvaneModel> model;
    MonthGridModel grid;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;

    Window()
    {
        seed(store);
        BrisvaneModelEnvironment environment;
        environment.store = &store;
        environment.defaults = &defaults;
        environment.workspace = &workspace;
        environment.projectionDelivery = &delivery;
        model = std::make_unique<BrisvaneModel>(std::move(environment));
        grid.setModel(model.get());
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Brisvane/Brisvane/month/views/MoonDesktopView.qml")));
        view.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{QStringLiteral("grid"), QVariant::fromValue(&grid)}})));
        if (!view)
            qFatal("%s", qPrintable(component.errorString()));
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(1120, 720));
        window.resize(1120, 720);
        window.show();
        idle(500);
    }

    ~Window()
    {
        view.reset();
        grid.setModel(nullptr);
    }

    static void idle(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_MonthSwitch(benchmark::State &state)
{
    Window w;
    if (!w.model->cycle()) {
        state.SkipWithError("no lunation around today");
        return;
    }
    int direction = 1;
    // Per switch, in ms: to the first frame, to the grid's new values, the first frame's
    // scene graph sync and render, and to the last frame once the events have arrived.
    std::vector<double> firstFrames, values, syncs, renders, settled;
    for (auto _ : state) {
        QElapsedTimer clock;
        const auto elapsed = [&] { return static_cast<double>(clock.nsecsElapsed()) / 1e6; };
        bool rebuilt = false;
        double firstFrame = -1, lastFrame = -1, valuesAt = -1;
        double syncFrom = -1, syncTo = -1, renderFrom = -1, renderTo = -1;
        QEventLoop loop;
        QList<QMetaObject::Connection> connections;
        connections << QObject::connect(&w.grid, &MonthGridModel::valuesChanged, [&] {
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
        connections << QObject::connect(&w.window, &QQuickWindow::beforeSynchronizing, &w.window, mark(syncFrom), Qt::DirectConnection);
        connections << QObject::connect(&w.window, &QQuickWindow::afterSynchronizing, &w.window, mark(syncTo), Qt::DirectConnection);
        connections << QObject::connect(&w.window, &QQuickWindow::beforeRendering, &w.window, mark(renderFrom), Qt::DirectConnection);
        connections << QObject::connect(&w.window, &QQuickWindow::afterRendering, &w.window, mark(renderTo), Qt::DirectConnection);
        connections << QObject::connect(&w.window, &QQuickWindow::frameSwapped, [&] {
            if (!rebuilt)
                return;
            rebuilt = false;
            lastFrame = elapsed();
            if (firstFrame < 0)
                firstFrame = lastFrame;
        });
        // The events and reminders of the new lunation arrive within this window.
        QTimer::singleShot(150, &loop, &QEventLoop::quit);
        clock.start();
        w.model->moveCycle(direction);
        loop.exec();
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
        settled.push_back(lastFrame);
        direction = -direction;
    }
    state.counters["median_ms"] = median(firstFrames);
    state.counters["values_ms"] = median(values);
    state.counters["sync_ms"] = median(syncs);
    state.counters["render_ms"] = median(renders);
    state.counters["settled_ms"] = median(settled);
}
BENCHMARK(BM_MonthSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen on the software renderer unless the caller chose otherwise (xvfb, a GPU).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // No projection service: the baseline covers the months switched to.
    if (!qEnvironmentVariableIsSet("BRISVANE_CALENDAR_SERVICE_URL"))
        qputenv("BRISVANE_CALENDAR_SERVICE_URL", "http://127.0.0.1:9");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
