// Opening an existing event in the editor card, in a main window over a calendar store of
// 10,000 events. Goal: from the click to the first frame that shows the card, under 50 ms.
//
// - OpenEventCard: what a click on an event does (the window's creation flow opens the event),
//   until the window has drawn the card; the card is closed again between runs.

#include "AppBenchHome.h"
#include "BenchViews.h"
#include "app/shell/BrisvaneApplication.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;

namespace {

QQuickItem *shownCard(QQuickWindow *window)
{
    for (QQuickItem *item : window->contentItem()->findChildren<QQuickItem *>(QStringLiteral("eventEditorCard")))
        if (item->isVisible())
            return item;
    // Popups live in the overlay, a sibling of the content item.
    for (QQuickItem *item : window->findChildren<QQuickItem *>(QStringLiteral("eventEditorCard")))
        if (item->isVisible())
            return item;
    return nullptr;
}

// Waits for the next frame the window draws.
bool nextFrame(QQuickWindow *window)
{
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    return swapped.wait(5000);
}

void OpenEventCard(benchmark::State &state)
{
    QQmlEngine engine;
    BrisvaneApplication scene(engine);
    QQuickWindow *window = testing::openMainWindow(scene);
    BrisvaneRootModel &root = *scene.rootOf(window);
    const QList<CalendarEvent> events = root.model().allCalendarEvents();
    if (events.isEmpty())
        qFatal("no events in the lunation");
    int next = 0;
    for (auto _ : state) {
        const CalendarEvent event = events.at(next++ % events.size());
        QElapsedTimer timer;
        timer.start();
        root.creation().openEvent(event);
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        while (!shownCard(window) || swapped.isEmpty()) {
            if (!swapped.wait(5000))
                qFatal("the card was not drawn");
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        root.creation().dismissAddEvent();
        nextFrame(window);
    }
}
BENCHMARK(OpenEventCard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    brisvane::testing::AppBenchHome *home = nullptr;
    return brisvane::testing::runInAppBenchHome(argc, argv, home);
}
