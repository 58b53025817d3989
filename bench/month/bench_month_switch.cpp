// Speed goal: switching lunation in the running window, from the calendar model's move to the
// first frame drawn with the new lunation, in under 16 ms. Timed by the scene graph's
// frames (frameSwapped) of an offscreen window on the software renderer, over the real
// baseline projection and 500 events around today in an in-memory store.
//
// The time reported is the mean over the switches; "median_ms" and "min_ms" are the median
// and the fastest switch, which a busy machine disturbs less. "settled_ms" is the mean time
// to the last frame of a switch, after the model has fetched the new lunation's events and
// reminders and the grid has drawn them.

#include "calendars/BrisvaneMacModel.h"
#include "core/BrisvaneProjectionDelivery.h"
#include "month/views/MacMonthGridModel.h"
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
    std::unique_ptr<BrisvaneMacModel> model;
    MacMonthGridModel grid;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;

    Window()
    {
        seed(store);
        BrisvaneMacModelEnvironment environment;
        environment.store = &store;
        environment.defaults = &defaults;
        environment.workspace = &workspace;
        environment.projectionDelivery = &delivery;
        model = std::make_unique<BrisvaneMacModel>(std::move(environment));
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

void BM_MonthSwitch(benchmark::State &state)
{
    Window w;
    if (!w.model->cycle()) {
        state.SkipWithError("no lunation around today");
        return;
    }
    int direction = 1;
    double settledTotal = 0;
    std::vector<double> firstFrames;
    for (auto _ : state) {
        QElapsedTimer clock;
        bool rebuilt = false;
        double firstFrame = -1;
        double lastFrame = -1;
        QEventLoop loop;
        const auto onValues = QObject::connect(&w.grid, &MacMonthGridModel::valuesChanged, [&] { rebuilt = true; });
        const auto onFrame = QObject::connect(&w.window, &QQuickWindow::frameSwapped, [&] {
            if (!rebuilt)
                return;
            rebuilt = false;
            lastFrame = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            if (firstFrame < 0)
                firstFrame = lastFrame;
        });
        // The events and reminders of the new lunation arrive within this window.
        QTimer::singleShot(150, &loop, &QEventLoop::quit);
        clock.start();
        w.model->moveCycle(direction);
        loop.exec();
        QObject::disconnect(onValues);
        QObject::disconnect(onFrame);
        if (firstFrame < 0) {
            state.SkipWithError("no frame drawn");
            return;
        }
        state.SetIterationTime(firstFrame);
        firstFrames.push_back(firstFrame);
        settledTotal += lastFrame;
        direction = -direction;
    }
    state.counters["settled_ms"] = benchmark::Counter(settledTotal * 1000, benchmark::Counter::kAvgIterations);
    std::sort(firstFrames.begin(), firstFrames.end());
    if (!firstFrames.empty()) {
        state.counters["median_ms"] = firstFrames[firstFrames.size() / 2] * 1000;
        state.counters["min_ms"] = firstFrames.front() * 1000;
    }
}
BENCHMARK(BM_MonthSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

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
