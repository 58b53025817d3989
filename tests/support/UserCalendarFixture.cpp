/*
 * Fills an in-memory store with event calendars, a reminder list, and the events and reminders of
 * some weeks in 2025. Access, calendars and defaults go in first, then the entries, which name
 * their calendar by identifier string. Month and day numbers become instants in the current
 * calendar's zone, and a small seeder passes finished entries to the store. An event that needs
 * more than a title and times is built, completed and then saved.
 */
#include "support/UserCalendarFixture.h"

#include "core/CivilCalendar.h"
#include "platform/calendarstore/InMemoryCalendarStore.h"
#include "support/StoreValues.h"

namespace brisvane::testing {

namespace {

// The year is fixed, so at(6, 10, 9) is 09:00 on 10 June 2025 by the local clock. The result is
// dereferenced at once, so the date and time must exist.
Instant at(int month, int day, int hour = 0, int minute = 0)
{
    return *CivilCalendar::current().instant(CivilDate{2025, month, day}, hour, minute);
}

StoreCalendar calendar(const QString &id, const QString &title, CalendarColor color, EntityType type = EntityType::event)
{
    StoreCalendar c;
    c.calendarIdentifier = id;
    c.title = title;
    c.color = color;
    c.entityType = type;
    // Availability belongs to events, so a reminder list supports none; an event calendar keeps
    // the default mask.
    if (type == EntityType::reminder)
        c.supportedEventAvailabilities = availabilityMask::none;
    return c;
}

// Holds a reference, so the store must outlive the seeder.
class Seeder
{
public:
    explicit Seeder(InMemoryCalendarStore &store)
        : m_store(store)
    {
    }

    // Builds without storing, so the caller can add a recurrence rule or attendees before save().
    StoreEvent event(const QString &calendar, const QString &title, Instant start, Instant end, bool allDay = false)
    {
        StoreEvent e;
        e.calendarIdentifier = calendar;
        e.title = title;
        e.start = start;
        e.end = end;
        e.isAllDay = allDay;
        return e;
    }
    void save(const StoreEvent &e)
    {
        // A refused event ends the run here, before a test could judge a view by a half-filled
        // calendar.
        if (!m_store.seedEvent(e).ok())
            qFatal("the fixture calendar could not be seeded");
    }
    void add(const QString &calendar, const QString &title, Instant start, Instant end, bool allDay = false)
    {
        save(event(calendar, title, start, end, allDay));
    }
    // The due date stays as components, so a day without a time differs from a time on that day.
    void reminder(const QString &title, DateComponents due)
    {
        StoreReminder r;
        r.calendarIdentifier = QStringLiteral("errands");
        r.title = title;
        r.dueDateComponents = due;
        m_store.seedReminder(r);
    }

private:
    InMemoryCalendarStore &m_store;
};

} // namespace

void seedUserCalendar(InMemoryCalendarStore &store)
{
    store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::fullAccess);
    store.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::fullAccess);
    store.putCalendar(calendar(QStringLiteral("home"), QStringLiteral("Home"), {0.20, 0.48, 0.96, 1}));
    store.putCalendar(calendar(QStringLiteral("work"), QStringLiteral("Work"), {1.0, 0.58, 0.0, 1}));
    StoreCalendar feed = calendar(QStringLiteral("feed"), QStringLiteral("Public feed"), {0.20, 0.70, 0.35, 1});
    feed.allowsContentModifications = false;
    feed.isSubscribed = true;
    store.putCalendar(feed);
    store.putCalendar(
        calendar(QStringLiteral("errands"), QStringLiteral("Errands"), {0.62, 0.35, 0.85, 1}, EntityType::reminder));
    store.setDefaultCalendar(EntityType::event, QStringLiteral("home"));
    store.setDefaultCalendar(EntityType::reminder, QStringLiteral("errands"));
    // The invitation at the end lists this address, as a mailto URL, for its pending attendee.
    store.setUserAddresses({QStringLiteral("me@example.org")});

    Seeder s(store);
    const QString home = QStringLiteral("home");
    const QString work = QStringLiteral("work");
    const QString publicFeed = QStringLiteral("feed");

    // One stored event stands for the series. Five weeks after 6 May is 10 June, so the busy day
    // has a meeting too.
    StoreEvent weekly = s.event(work, QStringLiteral("Team sync"), at(5, 6, 10), at(5, 6, 11));
    RecurrenceRule everyWeek;
    everyWeek.frequency = RecurrenceFrequency::weekly;
    weekly.recurrenceRules = {everyWeek};
    s.save(weekly);

    // All-day events end at the midnight after their last day: 2 June to 5 June covers the 2nd,
    // 3rd and 4th.
    s.add(home, QStringLiteral("🏖️ Holiday in Lofoten"), at(6, 2), at(6, 5), true);
    // 15 June 2025 is a Sunday, so where weeks start on Monday the trip runs on into the next row.
    s.add(home, QStringLiteral("✈️ Trip to Reykjavík"), at(6, 15), at(6, 20), true);
    s.add(home, QStringLiteral("🎉 Midsummer party"), at(6, 20, 21), at(6, 21, 2));
    s.add(publicFeed, QStringLiteral("🇳🇴 Whit Monday"), at(6, 9), at(6, 10), true);

    // Today: six events besides the weekly meeting, two of them overlapping.
    s.add(work, QStringLiteral("Standup"), at(6, 10, 9), at(6, 10, 9, 15));
    s.add(home, QStringLiteral("Dentist"), at(6, 10, 12), at(6, 10, 12, 45));
    // Begins at 12:30 while the appointment before it lasts until 12:45, which gives the day's
    // overlap.
    s.add(home, QStringLiteral("Lunch with Ann"), at(6, 10, 12, 30), at(6, 10, 13, 30));
    s.add(work, QStringLiteral("Design review"), at(6, 10, 14), at(6, 10, 15, 30));
    s.add(home, QStringLiteral("School pickup 🚸"), at(6, 10, 16), at(6, 10, 16, 30));
    s.add(home, QStringLiteral("Yoga 🧘"), at(6, 10, 18), at(6, 10, 19));

    s.add(home, QStringLiteral("🎂 Grandma Sigrid's 90th birthday dinner at the harbour restaurant 🎉🎈"), at(6, 14, 18),
          at(6, 14, 22));
    // On and beside the moons' own days, where chips lie over the discs.
    s.add(home, QStringLiteral("Car service 🚗"), at(5, 28, 8), at(5, 28, 9));
    s.add(work, QStringLiteral("Quarterly numbers"), at(5, 29, 13), at(5, 29, 14));
    s.add(home, QStringLiteral("Book club 📚"), at(6, 12, 19), at(6, 12, 21));
    s.add(home, QStringLiteral("Piano lesson 🎹"), at(6, 13, 17), at(6, 13, 18));
    s.add(home, QStringLiteral("Pack for the cabin"), at(6, 26, 18), at(6, 26, 19));

    s.reminder(QStringLiteral("Pay rent"), dayComponents(2025, 6, 11));
    s.reminder(QStringLiteral("Call the plumber"), timeComponents(2025, 6, 10, 15, 0));

    StoreEvent invitation = s.event(work, QStringLiteral("Quarterly planning"), at(6, 18, 13), at(6, 18, 15));
    invitation.organizer = Participant{QStringLiteral("Ann Berg"), QUrl(QStringLiteral("mailto:ann@example.org")),
                                       ParticipantStatus::accepted, false};
    // No name is given, so the address alone identifies the attendee.
    invitation.attendees = {
        Participant{std::nullopt, QUrl(QStringLiteral("mailto:me@example.org")), ParticipantStatus::pending, false}};
    s.save(invitation);
}

} // namespace brisvane::testing
