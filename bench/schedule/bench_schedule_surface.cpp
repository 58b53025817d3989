// The day surface's whole redraw after a drop: from the calendar model's new events to the
// surface's new values (five columns with lanes, frames and texts, headers, all-day cells
// and the rows the views bind to), without the model's own refetch. Over a calendar model
// on the in-memory store in New York with 60 timed events on the three visible days and
// 240 more in the rest of the fetch window.

#include "calendars/ModelCoreFixture.h"
#include "schedule/views/ScheduleSurface.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

void BM_SurfaceRedrawAfterMove(benchmark::State &state)
{
    CoreHarness h;
    h.grantAll();
    const QString calendar = h.memory.defaultCalendarForNewEvents()->calendarIdentifier;
    QRandomGenerator random(11);
    QList<StoreEvent> visible;
    const auto add = [&](int day) {
        const Instant start = local(2025, 6, day, 7 + random.bounded(12), 15 * random.bounded(4));
        return h.memory
            .seedEvent(eventAt(calendar, QStringLiteral("Meeting"), start, start + Seconds(60.0 * (30 + 15 * random.bounded(8)))))
            .value();
    };
    for (int day = 9; day <= 11; ++day)
        for (int i = 0; i < 20; ++i)
            visible.append(add(day));
    for (int i = 0; i < 240; ++i) {
        int day = 9;
        while (day >= 9 && day <= 11)
            day = 1 + random.bounded(30);
        add(day);
    }
    h.make();
    ScheduleSurface surface;
    surface.setSurfaceWidth(946);
    surface.setModel(&h.model());

    const QString movedId = visible[25].eventIdentifier;
    int step = 0;
    for (auto _ : state) {
        // The drop: the model prepares the new time, saves it and refetches; the surface is
        // away meanwhile, so it redraws everything from the new events at once when it
        // comes back, as it would on the turn after the model's change.
        surface.setModel(nullptr);
        std::optional<CalendarEvent> shown;
        for (const CalendarEvent &e : h.model().allCalendarEvents())
            if (e.id == movedId)
                shown = e;
        if (!shown) {
            state.SkipWithError("the moved event is not shown");
            return;
        }
        const Seconds by((++step % 8 < 4) ? 900 : -900);
        const auto draft = h.model().prepareTimeChange(*shown, {shown->start + by, shown->end + by});
        if (!draft || !h.model().save(*draft)) {
            state.SkipWithError("the move was refused");
            return;
        }
        h.settle();
        QElapsedTimer clock;
        clock.start();
        surface.setModel(&h.model());
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    if (surface.columns().at(2)->blocks()->count() != 20)
        state.SkipWithError("the middle day does not show its 20 events");
}
BENCHMARK(BM_SurfaceRedrawAfterMove)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    qputenv("TZ", "America/New_York");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
