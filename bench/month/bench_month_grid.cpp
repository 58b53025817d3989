// Speed goal: building the whole month grid's values (visible days, lanes, bars, cells with
// their chips, captions, stamps) for a lunation with 500 visible events, 30 of them
// multi-day, in under 4 ms.

#include "calendars/DayEventRange.h"
#include "month/MonthGridValues.h"
#include "support/ProjectionFixtures.h"

#include <QRandomGenerator>
#include <QTimeZone>
#include <benchmark/benchmark.h>

using namespace brisvane;

namespace {

// Builds one crowded lunation in memory and times buildMonthGridValues over it. The constructor
// fills a flat event list and per-day tables of events and reminders; inputs() then wraps them in
// the lookups the grid reads through. Those lookups and the weather pointer refer back to the
// Month, so it has to stay in place and outlive the inputs made from it. Only the build is timed,
// though lookups the build makes count towards it.
struct Month
{
    BrisvaneProjection projection = testing::syntheticSky(QStringLiteral("2024-11-01"), 14);
    BrisvaneCycle cycle;
    CivilCalendar calendar{QTimeZone("America/New_York")};
    QList<CalendarEvent> events;
    QHash<QString, QList<CalendarEvent>> eventsByDay;
    QHash<QString, QList<CalendarReminder>> remindersByDay;
    NoAmbientWeather weather;

    Month()
    {
        cycle = *BrisvaneCycle::make(projection, *parseDay(QStringLiteral("2025-03-10")));
        // Days are drawn from three before the lunation's start to 30 after it (-3 + 33).
        const qint64 first = *parseDayNumber(cycle.startDate) - 3;
        // The fixed seed gives the same month in each run. Adding or reordering a draw changes the
        // values drawn after it, and so the load measured.
        QRandomGenerator random(7);
        for (int i = 0; i < 500; ++i) {
            const qint64 day = first + random.bounded(34);
            const CivilDate date = utc::civilFromDays(day);
            const QDateTime local(QDate(static_cast<int>(date.year), date.month, date.day), QTime(8 + random.bounded(10), 0),
                                  calendar.timeZone());
            CalendarEvent e;
            e.id = QStringLiteral("event-%1").arg(i);
            e.title = QStringLiteral("Meeting %1").arg(i);
            e.color = QColor::fromHsv(random.bounded(360), 180, 200);
            e.isEditable = true;
            e.start = fromDateTime(local);
            if (i < 30) { // multi-day: all-day runs and long timed events
                e.allDay = i % 2 == 0;
                const QDateTime from = e.allDay ? QDateTime(local.date(), QTime(0, 0), calendar.timeZone()) : local;
                e.start = fromDateTime(from);
                // addDays keeps the local clock time, so a run across a daylight saving change
                // still ends at its starting hour. Lengths are 2 to 6 days.
                e.end = fromDateTime(from.addDays(2 + random.bounded(5)));
            } else {
                e.end = e.start + Seconds(3600);
                // From 36 to 495 this marks 52 of the one-hour events as all-day; their start and
                // end stay as they are.
                e.allDay = i % 9 == 0;
            }
            events.append(e);
            const auto range = DayEventRange::displayed(e, calendar);
            const bool multi = DayEventRange::isQualifyingMultiday(e, calendar);
            // Steps by calendar day rather than by 24 hours, as a day can last 23 or 25. A
            // multi-day event is filed under each day up to and including range.end, others only
            // under the first, while the flat list holds each event once.
            for (Instant d = range.start; d <= range.end; d = *calendar.startOfDayAdding(d, 1)) {
                const CivilDate c = calendar.date(d);
                eventsByDay[dayKey(utc::daysFromCivil(c.year, c.month, c.day))].append(e);
                if (!multi)
                    break;
            }
        }
        for (int i = 0; i < 40; ++i) {
            const QString key = dayKey(first + random.bounded(34));
            remindersByDay[key].append({QStringLiteral("r%1").arg(i), QStringLiteral("Reminder %1").arg(i), *parseDay(key), false,
                                        QColor(Qt::darkGreen), QStringLiteral("Home")});
        }
    }

    MonthGridInputs inputs() const
    {
        MonthGridInputs in;
        in.cycle = cycle;
        in.projection = projection;
        // A fixed today keeps the result independent of the clock.
        in.todayKey = QStringLiteral("2025-03-12");
        in.reads.allCalendarEvents = events;
        // value() answers an empty list for a day without entries and does not insert one, as a
        // const method requires.
        in.reads.calendarEvents = [this](const QString &key) { return eventsByDay.value(key); };
        in.reads.reminders = [this](const QString &key) { return remindersByDay.value(key); };
        // As the calendar model answers: the projection's events whose start is that day.
        in.reads.canonicalEvents = [this](const QString &key) {
            QList<BrisvaneEvent> day;
            for (const BrisvaneEvent &e : projection.events())
                if (QStringView(e.start).left(10) == key)
                    day.append(e);
            return day;
        };
        in.showWeather = true;
        in.gridSize = QSizeF(1120, 700);
        in.calendar = calendar;
        in.weather = &weather;
        return in;
    }
};

void BM_MonthGridValues(benchmark::State &state)
{
    // Declared before the inputs, so it is destroyed after them.
    const Month month;
    const MonthGridInputs inputs = month.inputs();
    std::size_t bars = 0;
    for (auto _ : state) {
        const MonthGridValues grid = buildMonthGridValues(inputs);
        bars = grid.bars.size();
        benchmark::DoNotOptimize(grid.cells.data());
    }
    state.counters["bars"] = static_cast<double>(bars);
}
BENCHMARK(BM_MonthGridValues)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
