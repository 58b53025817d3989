// Opening a story page in a main window. Goal: from the request to the first frame that
// shows the page with its first picture, under 60 ms.
//
// - OpenStoryPage: what a click on a weekday heading does (the window's story overlay opens
//   the weekday's story), until the window has drawn the page with its picture loaded; the
//   page is closed again between runs.

#include "../app/AppBenchHome.h"
#include "BenchViews.h"
#include "app/shell/BrisvaneApplication.h"
#include "core/LunarWeek.h"

#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;

namespace {

QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

bool heroReady(QQuickWindow *window)
{
    QQuickItem *hero = findItem(window->contentItem(), QStringLiteral("calendar-story-hero-picture"));
    return hero && hero->isVisible() && hero->property("status").toInt() == 1;
}

void OpenStoryPage(benchmark::State &state)
{
    std::optional<CalendarLoreCatalogue> catalogue = CalendarLoreCatalogue::load(QStringLiteral(BRISVANE_LORE_DIR));
    if (!catalogue)
        qFatal("no story catalogue");
    QQmlEngine engine;
    BrisvaneRootEnvironment environment;
    environment.loreCatalogue = &*catalogue;
    BrisvaneApplication scene(engine, std::move(environment));
    QQuickWindow *window = testing::openMainWindow(scene);
    LoreOverlay &story = scene.rootOf(window)->story();
    const LunarWeekday days[] = {LunarWeekday::monday,   LunarWeekday::tuesday,  LunarWeekday::wednesday,
                                 LunarWeekday::thursday, LunarWeekday::saturday, LunarWeekday::sunday};
    int next = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        story.openCalendarLore(CalendarLoreTopic::weekday(days[next++ % std::size(days)]));
        // The first frame drawn once the page holds its picture.
        QElapsedTimer limit;
        limit.start();
        bool ready = false;
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        while (!ready || swapped.isEmpty()) {
            if (limit.elapsed() > 5000)
                qFatal("the page was not drawn");
            if (!ready && heroReady(window)) {
                ready = true;
                swapped.clear();
            }
            swapped.wait(5);
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        story.dismissCalendarLore();
        QSignalSpy closed(window, &QQuickWindow::frameSwapped);
        window->update();
        closed.wait(5000);
    }
}
BENCHMARK(OpenStoryPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    brisvane::testing::AppBenchHome *home = nullptr;
    return brisvane::testing::runInAppBenchHome(argc, argv, home);
}
