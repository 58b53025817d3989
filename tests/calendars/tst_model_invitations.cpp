// Invitations that wait for the user's answer. Today is 10 June 2025 in Oslo, so the search
// runs from 10 May 2025 to 10 June 2026.
#include "ModelCoreFixture.h"

#include "calendars/EventSearch.h"
#include "support/TaskRunner.h"

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Both are full mailto URLs, because person() turns them into QUrl and valuesAndOrder() compares
// an organizer's shown text with kAnn. The address inside kMe must stay the one init() registers
// for the user.
const QString kMe = QStringLiteral("mailto:me@example.org");
const QString kAnn = QStringLiteral("mailto:ann@example.org");

// Leaves the name unset, so a participant made here is known by address alone. currentUser
// defaults to false, so seeded events do not mark which attendee is the user.
Participant person(const QString &url, ParticipantStatus status, bool currentUser = false)
{
    return Participant{std::nullopt, QUrl(url), status, currentUser};
}

// Keeps the order of the list, so a comparison with the result checks sorting as well as
// membership.
QStringList titlesOf(const QList<CalendarInvitation> &invitations)
{
    QStringList out;
    for (const auto &i : invitations)
        out << i.title;
    return out;
}

} // namespace

// Apart from needsResponse(), which checks the bare rule on attendee lists, the tests fill the
// store first, then build the model with make() and read incomingInvitations(). Seeding before
// make() matters, since the list is read right after it.
class ModelInvitationsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CoreHarness> m_h;
    QString m_calendar;

    BrisvaneModel &model() { return m_h->model(); }

    // Ann has accepted in every event made here, so the user's own answer is what varies. A
    // failing QVERIFY returns from this helper alone; the calling test is marked failed but runs
    // on.
    void invite(const QString &title, Instant start, Instant end, ParticipantStatus mine, const QString &calendar = QString())
    {
        StoreEvent e = eventAt(calendar.isEmpty() ? m_calendar : calendar, title, start, end);
        e.attendees = {person(kAnn, ParticipantStatus::accepted), person(kMe, mine)};
        QVERIFY(m_h->memory.seedEvent(e).ok());
    }

private Q_SLOTS:
    void needsResponse_data()
    {
        QTest::addColumn<std::vector<Participant>>("attendees");
        QTest::addColumn<bool>("expected");
        QTest::newRow("mine pending") << std::vector{person(kAnn, ParticipantStatus::accepted),
                                                     person(kMe, ParticipantStatus::pending, true)}
                                      << true;
        // Someone else's open answer must not count as the user's.
        QTest::newRow("mine accepted, another pending")
            << std::vector{person(kAnn, ParticipantStatus::pending), person(kMe, ParticipantStatus::accepted, true)} << false;
        QTest::newRow("mine declined") << std::vector{person(kMe, ParticipantStatus::declined, true)} << false;
        QTest::newRow("mine tentative") << std::vector{person(kMe, ParticipantStatus::tentative, true)} << false;
        // With no element to deduce from, the vector type has to be spelled out to match the
        // column.
        QTest::newRow("no attendees") << std::vector<Participant>{} << false;
    }

    void needsResponse()
    {
        QFETCH(std::vector<Participant>, attendees);
        QFETCH(bool, expected);
        QCOMPARE(CalendarInvitation::needsResponse(attendees), expected);
    }

    // Qt Test runs this before each test function and each data row, so no event or setting
    // carries over.
    void init()
    {
        m_h = std::make_unique<CoreHarness>();
        m_h->grantAll();
        // Registered without the mailto: scheme that the attendee URLs carry.
        m_h->memory.setUserAddresses({QStringLiteral("me@example.org")});
        m_calendar = m_h->memory.defaultCalendarForNewEvents()->calendarIdentifier;
    }

    void cleanup() { m_h.reset(); }

    // All seven events lie between 20 and 26 June 2025, well inside the window, so what drops six
    // of them is the answer, the attendees or the event's status, not the date.
    void whichInvitationsWait()
    {
        invite(QStringLiteral("Pending"), local(2025, 6, 20, 9), local(2025, 6, 20, 10), ParticipantStatus::pending);
        invite(QStringLiteral("Declined"), local(2025, 6, 21, 9), local(2025, 6, 21, 10), ParticipantStatus::declined);
        invite(QStringLiteral("Accepted"), local(2025, 6, 22, 9), local(2025, 6, 22, 10), ParticipantStatus::accepted);
        invite(QStringLiteral("Tentative"), local(2025, 6, 23, 9), local(2025, 6, 23, 10), ParticipantStatus::tentative);
        StoreEvent someoneElses = eventAt(m_calendar, QStringLiteral("Ann's"), local(2025, 6, 24, 9), local(2025, 6, 24, 10));
        someoneElses.attendees = {person(kAnn, ParticipantStatus::pending)};
        QVERIFY(m_h->memory.seedEvent(someoneElses).ok());
        // The user's answer is still pending here; the cancelled status alone keeps the event out.
        StoreEvent cancelled = eventAt(m_calendar, QStringLiteral("Cancelled"), local(2025, 6, 25, 9), local(2025, 6, 25, 10));
        cancelled.attendees = {person(kMe, ParticipantStatus::pending)};
        cancelled.status = EventStatus::canceled;
        QVERIFY(m_h->memory.seedEvent(cancelled).ok());
        // Organised by the user, who is no attendee.
        StoreEvent own = eventAt(m_calendar, QStringLiteral("Own"), local(2025, 6, 26, 9), local(2025, 6, 26, 10));
        own.organizer = person(kMe, ParticipantStatus::accepted);
        own.attendees = {person(kAnn, ParticipantStatus::pending)};
        QVERIFY(m_h->memory.seedEvent(own).ok());
        m_h->make();
        QCOMPARE(titlesOf(model().incomingInvitations()), QStringList{"Pending"});
    }

    void theWindowFollowsToday()
    {
        invite(QStringLiteral("Three weeks ago"), local(2025, 5, 20, 9), local(2025, 5, 20, 10), ParticipantStatus::pending);
        invite(QStringLiteral("Ended before the month"), local(2025, 5, 9, 9), local(2025, 5, 9, 10), ParticipantStatus::pending);
        // Begins before the window opens on 10 May but ends on 12 May, so overlapping the window
        // is enough. The event above ends on 9 May and is left out.
        invite(QStringLiteral("Long ago, still running"), local(2025, 5, 1, 9), local(2025, 5, 12, 10),
               ParticipantStatus::pending);
        invite(QStringLiteral("Next year"), local(2026, 6, 9, 9), local(2026, 6, 9, 10), ParticipantStatus::pending);
        invite(QStringLiteral("Too far"), local(2026, 6, 11, 9), local(2026, 6, 11, 10), ParticipantStatus::pending);
        m_h->make();
        // Ordered by start (1 May, 20 May, 9 June 2026), which differs from the order of seeding.
        QCOMPARE(titlesOf(model().incomingInvitations()),
                 (QStringList{"Long ago, still running", "Three weeks ago", "Next year"}));
        // The selected day does not move the window.
        model().setSelectedDate(utc::instant(2025, 12, 1));
        // Lets the work started by the selection finish; without it the count below could simply
        // be the old list.
        m_h->settle();
        // A window around 1 December 2025 would run from November 2025 to December 2026, lose both
        // May events and gain "Too far", giving 2 instead of 3.
        QCOMPARE(model().incomingInvitations().size(), 3);
    }

    void valuesAndOrder()
    {
        m_h->memory.putCalendar(calendarNamed(QStringLiteral("h"), QStringLiteral("Hidden team")));
        m_h->defaults().setStringList(BrisvaneModel::hiddenEventCalendarsKey, {QStringLiteral("h")});
        StoreEvent weekly = eventAt(QStringLiteral("h"), QString(), local(2025, 6, 16, 9), local(2025, 6, 16, 10));
        weekly.title.reset();
        weekly.attendees = {person(kMe, ParticipantStatus::pending)};
        weekly.organizer = person(kAnn, ParticipantStatus::accepted);
        RecurrenceRule rule;
        rule.frequency = RecurrenceFrequency::weekly;
        // Ends after two occurrences, 16 and 23 June, so "Board" on 18 June falls between them.
        rule.recurrenceEnd = RecurrenceEnd{std::nullopt, 2};
        weekly.recurrenceRules = {rule};
        // The stored copy is kept for its identifier, from which the expected occurrence ids are
        // built.
        const StoreEvent stored = *m_h->memory.seedEvent(weekly);
        StoreEvent named = eventAt(m_calendar, QStringLiteral("Board"), local(2025, 6, 18, 9), local(2025, 6, 18, 10));
        named.attendees = {person(kMe, ParticipantStatus::pending)};
        named.organizer = Participant{QStringLiteral("Ann Berg"), QUrl(kAnn), ParticipantStatus::accepted};
        QVERIFY(m_h->memory.seedEvent(named).ok());
        m_h->make();

        const auto invitations = model().incomingInvitations();
        QCOMPARE(titlesOf(invitations), (QStringList{"Untitled", "Board", "Untitled"}));
        const CalendarInvitation first = invitations.at(0);
        // Both occurrences share one event identifier, so the start time is what tells their ids
        // apart.
        QCOMPARE(first.id, EventSearch::occurrenceID(stored.eventIdentifier, local(2025, 6, 16, 9)));
        QCOMPARE(invitations.at(2).id, EventSearch::occurrenceID(stored.eventIdentifier, local(2025, 6, 23, 9)));
        QCOMPARE(first.start, local(2025, 6, 16, 9));
        QCOMPARE(first.organizer, kAnn); // known only by address
        QCOMPARE(first.calendarTitle, QStringLiteral("Hidden team"));
        // The two blues are distinct: QColor keeps 16 bits per channel, so 122/255 becomes 31354
        // and 0.478 becomes 31326. An exact comparison therefore notices if the calendars' colours
        // are mixed up.
        QCOMPARE(first.color, QColor::fromRgbF(0, float(122.0 / 255.0), 1, 1));
        QCOMPARE(invitations.at(1).organizer, QStringLiteral("Ann Berg"));
        QCOMPARE(invitations.at(1).color, QColor::fromRgbF(0.0f, 0.478f, 1.0f, 1.0f));
        // The hidden calendar's events are not in the index.
        QVERIFY(model().calendarEvents(QStringLiteral("2025-06-16")).isEmpty());

        // Once access is denied, a refresh must empty the list rather than keep what was read
        // earlier.
        m_h->memory.setAuthorizationStatus(EntityType::event, AuthorizationStatus::denied);
        runTask(model().refreshCalendarEvents());
        QVERIFY(model().incomingInvitations().isEmpty());
    }
};

QTEST_GUILESS_MAIN(ModelInvitationsTest)
#include "tst_model_invitations.moc"
