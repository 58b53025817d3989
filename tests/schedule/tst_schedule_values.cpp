// What the day surface draws for a day, built from plain values in New York: timeline
// columns, all-day cells and day headers.
#include "ScheduleTestTimes.h"
#include "support/ProjectionFixtures.h"

#include "core/DayKeys.h"
#include "schedule/surface/ScheduleAllDayCellValues.h"
#include "schedule/surface/ScheduleColumn.h"
#include "schedule/surface/ScheduleDayHeaderValues.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// By default a timed, editable event in the "home" calendar, so a test names only what it is
// about.
CalendarEvent calendarEvent(const QString &id, const QString &title, Instant start, Instant end, bool allDay = false,
                            bool editable = true, const QString &calendar = QStringLiteral("home"))
{
    CalendarEvent e;
    e.id = id;
    e.title = title;
    e.start = start;
    e.end = end;
    e.allDay = allDay;
    e.isEditable = editable;
    e.calendarIdentifier = calendar;
    e.color = QColor(Qt::blue);
    return e;
}

// The id doubles as the title. With hasTime false only the day of the due date counts, and the
// midnight given with it is not a time to show.
CalendarReminder reminder(const QString &id, Instant due, bool hasTime)
{
    CalendarReminder r;
    r.id = id;
    r.title = id;
    r.dueDate = due;
    r.hasTime = hasTime;
    return r;
}

// Start is a day key and not an instant, because these events belong to a whole civil day.
BrisvaneEvent lunar(const QString &id, const QString &title, const QString &day, const QString &type = QStringLiteral("lunar"),
                    QStringList tags = {})
{
    BrisvaneEvent e;
    e.id = id;
    e.title = title;
    e.start = day;
    e.type = type;
    e.tags = std::move(tags);
    return e;
}

// Answers with hourly points only. The empty replies for the day's weather and sky make sure that
// what a column shows comes from the forecast list.
class HourlyWeather final : public AmbientWeatherSource
{
public:
    QList<BrisvaneWeatherForecastPoint> points;
    QList<BrisvaneWeatherForecastPoint> forecast() const override { return points; }
    std::optional<BrisvaneWeatherForecastPoint> representativeWeather(Instant, const CivilCalendar &) const override
    {
        return {};
    }
    std::optional<BrisvaneDayCelestialContext> celestialContext(Instant) const override { return {}; }
    void ensureCelestialContexts(const QList<Instant> &) override {}
};

// Builds one column 300 points wide. The timed events live only for this call, so the returned
// column has to hold its own values. The text formatter is static and shared by all calls. The
// request is filled by position, so its values must keep the order of the fields.
ScheduleColumn column(const QList<CalendarEvent> &events, const QString &day, const AmbientWeatherSource *weather = nullptr,
                      QList<CalendarReminder> reminders = {})
{
    static const ScheduleTimeText text(newYorkCalendar());
    const ScheduleTimedEvents timed = ScheduleTimedEvents::from(events);
    return buildScheduleColumn(
        {projectionDay(day), 300, newYorkCalendar(), &timed, std::move(reminders), nullptr, weather, &text});
}

} // namespace

// The expected frames follow from 64 points to an hour, a margin of 2 on either side of a column
// and 2 points taken off the height of a block.
class ScheduleValuesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blocksOfAColumn()
    {
        const QList<CalendarEvent> events{
            calendarEvent("a", "Standup", ny("2024-06-10 09:00"), ny("2024-06-10 10:00")),
            calendarEvent("b", "Review", ny("2024-06-10 09:30"), ny("2024-06-10 10:30"), false, false),
            calendarEvent("night", "Night shift", ny("2024-06-09 22:00"), ny("2024-06-10 02:00")),
            calendarEvent("holiday", "Holiday", ny("2024-06-10 00:00"), ny("2024-06-11 00:00"), true),
            calendarEvent("elsewhere", "Tomorrow", ny("2024-06-11 09:00"), ny("2024-06-11 10:00")),
        };
        const ScheduleColumn c = column(events, "2024-06-10");
        QCOMPARE(c.dayKey, QStringLiteral("2024-06-10"));
        QCOMPARE(c.civilDay, ny("2024-06-10 00:00"));
        QCOMPARE(c.weatherInset, 0.0);
        QStringList ids;
        for (const ScheduleBlock &b : c.blocks)
            ids << b.event.id;
        // Sorted by start, with the shift from the evening before in front. The all-day holiday
        // belongs to the cell above the timeline and tomorrow's event to another column, so both
        // are missing.
        QCOMPARE(ids, (QStringList{"night", "a", "b"}));

        const ScheduleBlock &night = c.blocks[0];
        // Only the part after midnight is drawn: two hours are 128 points, less 2. The width is
        // 300 less 2 on each side.
        QCOMPARE(night.frame, QRectF(2, 0, 296, 126));
        QVERIFY(!night.canResizeStart); // it started the day before
        QVERIFY(night.canResizeEnd);
        // The text still gives the event's full times, although the block shows only the part on
        // this day.
        QCOMPARE(night.timeText, QStringLiteral("22:00 - 02:00"));

        const ScheduleBlock &a = c.blocks[1];
        // 9 × 64 = 576 from the top. It overlaps "b" from 09:30, so the two share the 296 points
        // with a gap of 4: (296 - 4) / 2 = 146 each.
        QCOMPARE(a.frame, QRectF(2, 576, 146, 62));
        QVERIFY(a.canResizeStart && a.canResizeEnd);
        QCOMPARE(a.id, events[0].occurrenceId());
        QCOMPARE(a.accessibilityHint,
                 QStringLiteral("Press and hold to move; drag the top or bottom edge to resize in fifteen-minute steps."));
        // Only the title in front and the joining word are checked, not how the times in between
        // are worded.
        QVERIFY(a.accessibilityLabel.startsWith(QStringLiteral("Standup, ")));
        QVERIFY(a.accessibilityLabel.contains(QStringLiteral(" to ")));
        QCOMPARE(c.blocks[2].accessibilityHint, QStringLiteral("Read-only event"));
        // The second lane starts after the first and the gap: 2 + 146 + 4 = 152.
        QCOMPARE(c.blocks[2].frame.x(), 152.0);

        // The night shift's second part, from the top of the next column.
        const ScheduleColumn before = column(events, "2024-06-09");
        QCOMPARE(before.blocks.size(), 1);
        // 22 × 64 = 1408, and the two hours up to midnight again give 126. The edge at midnight is
        // a cut and not the event's end, so it offers no resizing.
        QCOMPARE(before.blocks[0].frame, QRectF(2, 1408, 296, 126));
        QVERIFY(before.blocks[0].canResizeStart);
        QVERIFY(!before.blocks[0].canResizeEnd);
    }

    void weatherMovesEventsAside()
    {
        HourlyWeather weather;
        BrisvaneWeatherForecastPoint p;
        p.time = ny("2024-06-10 09:00");
        // Halfway between two degrees: the text rounds away from zero, to -3.
        p.temperature = -2.5;
        weather.points = {p};
        const QList<CalendarEvent> events{calendarEvent("a", "Standup", ny("2024-06-10 09:00"), ny("2024-06-10 10:00"))};
        const ScheduleColumn c = column(events, "2024-06-10", &weather);
        QCOMPARE(c.weatherInset, 40.0);
        // The 40 points kept for the weather come before the usual margin of 2.
        QCOMPARE(c.blocks[0].frame.x(), 42.0);
        QCOMPARE(c.stamps.size(), 1);
        QCOMPARE(c.stamps[0].hour, 9);
        QCOMPARE(c.stamps[0].stamp.temperatureText(), QStringLiteral("-3°"));
        QVERIFY(c.stamps[0].stamp.observesScrollVisibility);
        // A neighbouring day without forecast keeps no inset.
        QCOMPARE(column(events, "2024-06-11", &weather).weatherInset, 0.0);
    }

    void timedReminders()
    {
        const QList<CalendarReminder> reminders{reminder("milk", ny("2024-06-10 14:30"), true),
                                                reminder("call", ny("2024-06-10 00:00"), false)};
        const ScheduleColumn c = column({}, "2024-06-10", nullptr, reminders);
        // "call" has no time and so no place on the timeline; reminders like it go to the all-day
        // cell.
        QCOMPARE(c.reminders.size(), 1);
        QCOMPARE(c.reminders[0].reminder.id, QStringLiteral("milk"));
        // 14.5 hours × 64 = 928. The height is 0 because a reminder marks a moment and has no
        // duration.
        QCOMPARE(c.reminders[0].frame, QRectF(2, 928, 296, 0));
    }

    void previewFrames()
    {
        const auto calendar = newYorkCalendar();
        const DateInterval overnight{ny("2024-06-10 23:00"), ny("2024-06-11 01:00")};
        // 23 × 64 = 1472, cut at midnight to one hour: 64 - 2 = 62. The inset of 40 moves the left
        // edge to 42 and leaves 300 - 40 - 4 = 256 in width.
        QCOMPARE(schedulePreviewFrame("x", overnight, projectionDay("2024-06-10"), 300, 40, calendar), QRectF(42, 1472, 256, 62));
        // The same interval's second hour, at the top of the next day, here without an inset.
        QCOMPARE(schedulePreviewFrame("x", overnight, projectionDay("2024-06-11"), 300, 0, calendar), QRectF(2, 0, 296, 62));
        // The interval ends at 01:00 on the 11th, so this day has nothing to draw. That is an
        // empty optional and not an empty rectangle.
        QCOMPARE(schedulePreviewFrame("x", overnight, projectionDay("2024-06-12"), 300, 0, calendar), std::nullopt);
    }

    void allDayCell()
    {
        const QString day = QStringLiteral("2024-06-21");
        const QList<BrisvaneEvent> lunarEvents{lunar("yule", "Jól", day, "holy_day", {"Jól"}),
                                               lunar("full", "\U0001F315 Strawberry Moon", day)};
        const QList<CalendarEvent> calendarEvents{
            // The maker feed's read-only copy of the full moon: not shown again.
            calendarEvent("copy", "\U0001F315 Strawberry Moon", ny("2024-06-21 00:00"), ny("2024-06-22 00:00"), true, false,
                          "feed"),
            // The same title in the user's own calendar is the user's event.
            calendarEvent("own", "\U0001F315 Strawberry Moon", ny("2024-06-21 00:00"), ny("2024-06-22 00:00"), true, true,
                          "home"),
            calendarEvent("trip", "Trip", ny("2024-06-20 00:00"), ny("2024-06-23 00:00"), true),
            calendarEvent("timed", "Night shift", ny("2024-06-21 22:00"), ny("2024-06-22 02:00")),
        };
        const QList<CalendarReminder> reminders{reminder("untimed", ny("2024-06-21 00:00"), false),
                                                reminder("timed", ny("2024-06-21 14:30"), true)};
        // The set holding "feed" names the calendars whose events may repeat a lunar story.
        const ScheduleAllDayCellValues cell =
            buildScheduleAllDayCell({day, lunarEvents, calendarEvents, reminders, {"feed"}, false, false});
        QCOMPARE(cell.stories.size(), 2);
        // The Norse title gets its English name as a subtitle, while the moon's title needs none.
        QCOMPARE(cell.stories[0].subtitle, std::optional(QStringLiteral("Yule")));
        QCOMPARE(cell.stories[1].subtitle, std::nullopt);
        QStringList events;
        for (const CalendarEvent &e : cell.events)
            events << e.id;
        // "copy" is left out because both its calendar and its title match, and "own" stays since
        // its calendar is not a feed. "trip" started the day before but covers this one. "timed"
        // belongs to the timeline.
        QCOMPARE(events, (QStringList{"own", "trip"}));
        QCOMPARE(cell.reminders.size(), 1);
        // The reminder due at 14:30 is drawn on the timeline, so showing it here would repeat it.
        QCOMPARE(cell.reminders[0].id, QStringLiteral("untimed"));

        const ScheduleAllDayCellValues empty = buildScheduleAllDayCell({day, {}, {}, {}, {}, true, false});
        QVERIFY(empty.stories.isEmpty() && empty.events.isEmpty() && empty.reminders.isEmpty());
    }

    void dayHeaders()
    {
        const BrisvaneProjection sky = syntheticSky(QStringLiteral("2025-01-01"), 24);
        std::optional<BrisvaneEvent> newMoon;
        // Day keys are written year first, so comparing them as strings also compares them as
        // dates. The first match from June on is taken.
        for (const BrisvaneEvent &e : sky.events())
            if (e.isNewMoon() && e.start >= QStringLiteral("2025-06-01")) {
                newMoon = e;
                break;
            }
        // Has to come before the line below, which reads the optional without a check.
        QVERIFY(newMoon);
        const Instant day = *parseDay(newMoon->start);
        // Stands in for the real titles and puts the runes flag into the text, so the test can see
        // whether the header passed it on.
        const auto titles = [](LunarWeekday d, bool runes) {
            return (runes ? QStringLiteral("rune ") : QString()) + lunarWeekday::norseName(d);
        };

        // The second value is the selected day's key. Cut to its first ten characters it is the
        // date alone, which equals this day and makes the header selected.
        ScheduleDayHeaderValues h =
            buildScheduleDayHeader({day, newMoon->start.left(10), &sky, titles, false, true, LunarWeekStart::monday});
        QCOMPARE(h.weekdayTitle, QStringLiteral("rune ") + lunarWeekday::norseName(lunarWeekday::forDate(day)));
        QCOMPARE(h.moonText, QStringLiteral("New Moon"));
        QCOMPARE(h.moonTopic->id(), QStringLiteral("story-event-new-moon"));
        QVERIFY(h.isSelected);
        QCOMPARE(h.accessibilityIdentifier(), QStringLiteral("calendar-schedule-day-") + dayString(day));

        // Gregorian: the English weekday whatever the runes, and the civil date opens the story.
        h = buildScheduleDayHeader({day, QString(), &sky, titles, true, true, LunarWeekStart::monday});
        // The key is the English weekday in lower case, so raising its first letter gives the
        // expected title.
        QString english = lunarWeekday::scriptKey(lunarWeekday::forDate(day));
        english[0] = english[0].toUpper();
        QCOMPARE(h.weekdayTitle, english);
        QCOMPARE(h.moonText, scheduleCivilLabel(day));
        // The moon's name is no longer the text, but the day's story can still be opened as long
        // as there is a projection.
        QVERIFY(h.moonTopic);
        QVERIFY(!h.isSelected);

        // No projection: a blank keeps the line, or the plain civil date.
        h = buildScheduleDayHeader(
            {projectionDay("2024-01-05"), QString(), nullptr, titles, false, false, LunarWeekStart::monday});
        QCOMPARE(h.moonText, QStringLiteral(" "));
        // Without a projection there is no moon to tell about, so the line opens nothing.
        QVERIFY(!h.moonTopic);
        h = buildScheduleDayHeader(
            {projectionDay("2024-01-05"), QString(), nullptr, titles, true, false, LunarWeekStart::monday});
        // The day is written without a leading zero, and the weekday comes from the date alone, so
        // it needs no projection.
        QCOMPARE(h.moonText, QStringLiteral("5 Jan"));
        QCOMPARE(h.weekdayTitle, QStringLiteral("Friday"));
    }
};

// Colours and rectangles are plain values here, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(ScheduleValuesTest)
#include "tst_schedule_values.moc"
