// Speed goal: after an event moves, the three visible days relayout (lanes and frames for 60
// events) in under 2 ms; and each pointer movement of a drag computes its preview at once.
//
// The model's fetch window holds more than the visible days: 60 events on the three visible
// days, and 240 more on the other days of a lunation, all of which every column filters.

#include "core/CivilDays.h"
#include "schedule/ScheduleDrag.h"
#include "schedule/ScheduleGeometry.h"
#include "schedule/surface/ScheduleColumn.h"

#include <QRandomGenerator>
#include <QTimeZone>
#include <benchmark/benchmark.h>

using namespace brisvane;

namespace {

struct Window
{
    CivilCalendar calendar{QTimeZone("America/New_York"), QLocale::c()};
    Instant selected = utc::instant(2025, 6, 10);
    QList<CalendarEvent> events;

    Window()
    {
        QRandomGenerator random(11);
        const auto add = [&](int dayOffset, int index) {
            const CivilDate date = utc::date(utc::addDays(selected, dayOffset));
            const Instant start = *calendar.instant(date, 7 + random.bounded(12), 15 * random.bounded(4));
            CalendarEvent e;
            e.id = QStringLiteral("event-%1").arg(index);
            e.title = QStringLiteral("Meeting %1").arg(index);
            e.start = start;
            e.end = start + Seconds(60.0 * (30 + 15 * random.bounded(8)));
            e.isEditable = true;
            e.color = QColor::fromHsv(random.bounded(360), 180, 200);
            events.append(e);
        };
        int index = 0;
        for (int day = -1; day <= 1; ++day)
            for (int i = 0; i < 20; ++i)
                add(day, index++);
        for (int day = -20; day <= 20; ++day)
            if (day < -1 || day > 1)
                for (int i = 0; i < 6 && index < 300; ++i)
                    add(day, index++);
    }
};

const Window &window()
{
    static const Window w;
    return w;
}

QList<ScheduleColumn> columns(const Window &w, const QList<CalendarEvent> &events, const QList<Instant> &days,
                              const ScheduleTimeText *text)
{
    const ScheduleTimedEvents timed = ScheduleTimedEvents::from(events);
    QList<ScheduleColumn> built;
    for (const Instant day : days)
        built.append(buildScheduleColumn({day, 300, w.calendar, &timed, {}, nullptr, nullptr, text}));
    return built;
}

QList<ScheduleColumn> columns(const Window &w, const QList<Instant> &days, const ScheduleTimeText *text)
{
    return columns(w, w.events, days, text);
}

// The goal itself: one event of the middle day moves a quarter hour (as a drop does), then
// the lanes and frames of the three visible days are laid out afresh.
void BM_RelayoutThreeDays(benchmark::State &state)
{
    const Window &w = window();
    const QList<Instant> days = CivilDays::days(w.selected);
    QList<CalendarEvent> events = w.events;
    int step = 0;
    for (auto _ : state) {
        CalendarEvent &moved = events[25];
        const auto interval = ScheduleLayout::draggedInterval(moved.start, moved.end, ScheduleLayout::EventDrag::move,
                                                              (++step % 8 < 4) ? 15 : -15, 0, w.calendar);
        moved.start = interval->start;
        moved.end = interval->end;
        benchmark::DoNotOptimize(columns(w, events, days, nullptr));
    }
}
BENCHMARK(BM_RelayoutThreeDays)->Unit(benchmark::kMicrosecond);

// What the surface does on a model change: all five laid-out days, with their texts.
void BM_RelayoutFiveDaysWithTexts(benchmark::State &state)
{
    const Window &w = window();
    const QList<Instant> days = CivilDays::days(w.selected, true);
    const ScheduleTimeText text(w.calendar);
    for (auto _ : state)
        benchmark::DoNotOptimize(columns(w, days, &text));
}
BENCHMARK(BM_RelayoutFiveDaysWithTexts)->Unit(benchmark::kMicrosecond);

// One pointer movement of a drag: the snapped interval and the preview frame in each of the
// five columns, as the pointer event's handler computes them.
void BM_DragStep(benchmark::State &state)
{
    const Window &w = window();
    const CalendarEvent &event = w.events.at(25);
    const QList<Instant> days = CivilDays::days(w.selected, true);
    double dy = 0;
    for (auto _ : state) {
        dy = dy > 300 ? -300 : dy + 7;
        const auto interval = ScheduleLayout::draggedInterval(event.start, event.end, ScheduleLayout::EventDrag::move,
                                                              ScheduleGeometry::deltaMinutes(dy), 0, w.calendar);
        for (const Instant day : days)
            benchmark::DoNotOptimize(schedulePreviewFrame(event.occurrenceId(), *interval, day, 300, 0, w.calendar));
    }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
