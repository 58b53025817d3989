/*
 * Fills a store with a fixed set of calendars, events and reminders for benchmarks to run on. Most
 * choices follow from the loop index by a remainder, so the number in an item's title tells what
 * it carries; only the start of single events and the due day of reminders are drawn, from a
 * generator with a constant seed. The draws are taken in loop order, so adding, dropping or moving
 * one shifts every later date and changes what is measured. Calendars come before events because
 * each event needs a calendar's identifier. A failed save of an event or reminder ends the
 * program.
 */
#include "support/TenThousandEvents.h"

#include "core/DayKeys.h"
#include "support/StoreValues.h"

#include <QRandomGenerator>
#include <cmath>

namespace brisvane::testing {

void fillTenThousandEvents(CalendarStore &store)
{
    // Blocks until each request is answered, so the calls below start with access already settled.
    store.requestFullAccess(EntityType::event).waitForFinished();
    store.requestFullAccess(EntityType::reminder).waitForFinished();
    // The default calendar takes index 0 and the loop adds eleven, giving the twelve that i % 12
    // relies on below.
    std::vector<QString> calendars{store.defaultCalendarForNewEvents()->calendarIdentifier};
    for (int i = 1; i < 12; ++i) {
        StoreCalendar c;
        c.title = QStringLiteral("Calendar %1").arg(i);
        if (i % 2)
            c.color = CalendarColor{0.1 * i / 2, 0.5, 0.3, 1};
        calendars.push_back(store.saveCalendar(c)->calendarIdentifier);
    }
    QRandomGenerator random(42);
    const QStringList words{QStringLiteral("standup"), QStringLiteral("review"),  QStringLiteral("lunch"),
                            QStringLiteral("blót"),    QStringLiteral("dentist"), QStringLiteral("training"),
                            QStringLiteral("call"),    QStringLiteral("planning")};
    const Instant first = utc::instant(2015, 1, 1);
    for (int i = 0; i < 10000; ++i) {
        StoreEvent e;
        // For multiples of 20, the repeating events, i % 12 can only be 0, 4 or 8, so all the
        // series share three calendars.
        e.calendarIdentifier = calendars[static_cast<std::size_t>(i % 12)];
        e.title = words[i % words.size()] + QStringLiteral(" %1").arg(i);
        e.timeZone = i % 3 == 0 ? std::nullopt : std::optional<QString>(QStringLiteral("Europe/Oslo"));
        e.location = i % 5 == 0 ? std::optional<QString>(QStringLiteral("Room %1").arg(i % 40)) : std::nullopt;
        if (i % 7 == 0)
            e.notes = QStringLiteral("Agenda: status, risks and next steps for item %1").arg(i);
        // Every repeating event is a multiple of 10 too, so each series carries the link, people
        // and alarm.
        if (i % 10 == 0) {
            e.url = QUrl(QStringLiteral("https://example.org/meetings/%1").arg(i));
            e.attendees = {
                {QStringLiteral("Ann"), QUrl(QStringLiteral("mailto:ann@example.org")), ParticipantStatus::accepted, false},
                {QStringLiteral("Me"), QUrl(QStringLiteral("mailto:me@example.org")), ParticipantStatus::pending, false},
                {QStringLiteral("Åse"), QUrl(QStringLiteral("mailto:ase@example.org")), ParticipantStatus::pending, false}};
            e.alarms = {Alarm{-900, {}, {}, AlarmProximity::none, AlarmType::display, {}, {}}};
        }
        const bool repeating = i % 20 == 0; // 500 of them
        if (!repeating) {
            // Starts fall on quarter hours: 20 * 365 * 96 = 700,800 slots of 900 seconds, just
            // under twenty years from `first`.
            e.start = first + Seconds(std::floor(random.bounded(20 * 365 * 96)) * 900.0);
        } else {
            // i / 20 numbers the series 0 to 499, so each kind gets 50. Series 23 (i = 460) is
            // kind 3 and starts on 24 December 2018 at 13:00.
            const int kind = (i / 20) % 10;
            RecurrenceRule r;
            const int startYear = kind < 3 ? 1990 : 1995 + (i / 20) % 30;
            e.start = utc::instant(startYear, 1 + (i / 20) % 12, 1 + (i / 20) % 28, 8 + (i / 20) % 9);
            switch (kind) {
            case 0:
                r.frequency = RecurrenceFrequency::daily;
                // At one a day, 5,000 occurrences from 1990 end by 2004, ahead of the single
                // events.
                r.recurrenceEnd = RecurrenceEnd{{}, 5000};
                break;
            case 1:
                r.frequency = RecurrenceFrequency::weekly;
                r.recurrenceEnd = RecurrenceEnd{{}, 2000};
                break;
            case 2:
                r.frequency = RecurrenceFrequency::monthly;
                r.recurrenceEnd = RecurrenceEnd{{}, 600};
                break;
            case 3: r.frequency = RecurrenceFrequency::daily; break;
            case 4:
            case 5:
            case 6:
                r.frequency = RecurrenceFrequency::weekly;
                r.daysOfTheWeek = {{2, 0}, {4, 0}};
                break;
            case 7:
                r.frequency = RecurrenceFrequency::weekly;
                r.interval = 2;
                break;
            case 8:
                r.frequency = RecurrenceFrequency::monthly;
                r.daysOfTheWeek = {{6, -1}};
                break;
            default: r.frequency = RecurrenceFrequency::yearly; break;
            }
            e.recurrenceRules = {r};
        }
        e.end = e.start + Seconds(3600.0 * (1 + i % 3));
        // Replaces the one to three hours just set: i = 97 gives 1 + 97 % 4 = 2 days. Some of
        // these repeat as well, such as i = 1940.
        if (i % 97 == 0) { // a few all-day and multi-day events
            e.isAllDay = true;
            e.end = e.start + Seconds(kSecondsPerDay * (1 + i % 4));
        }
        if (!store.saveEvent(e, Span::thisEvent).ok())
            qFatal("bench fill failed");
    }
    const QString list = store.defaultCalendarForNewReminders()->calendarIdentifier;
    for (int i = 0; i < 500; ++i) {
        StoreReminder r;
        r.calendarIdentifier = list;
        r.title = words[i % words.size()] + QStringLiteral(" reminder %1").arg(i);
        const CivilDate date = utc::date(first + Seconds(std::floor(random.bounded(12 * 365)) * kSecondsPerDay));
        r.dueDateComponents = dayComponents(int(date.year), date.month, date.day);
        // Even reminders get an hour, one of 8, 10, 12, 14 or 16; odd ones are due on a day
        // without a time.
        if (i % 2 == 0) {
            r.dueDateComponents->hour = 8 + i % 10;
            r.dueDateComponents->minute = 0;
        }
        if (!store.saveReminder(r).ok())
            qFatal("bench fill failed");
    }
}

} // namespace brisvane::testing
