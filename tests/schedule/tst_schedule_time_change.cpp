// The time change behind an event block, against a calendar model on the in-memory store in
// New York: previews, unchanged drops, saves, the repeating-event question and failures.
#include "calendars/ModelCoreFixture.h"

#include "schedule/surface/ScheduleTimeChange.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;
using EventDrag = ScheduleLayout::EventDrag;

namespace {

// Points to an hour: a translation of 64 down is one hour, and 16 is the quarter hour that times
// snap to.
constexpr double kHour = 64;
// Points to a day column, so a translation of 300 to the right is one day.
constexpr double kColumn = 300;

// A store with access granted and a model over it. The model is made on the first call of model(),
// so a test seeds its events before that call and the model finds them when it loads.
class TimeChangeFixture
{
public:
    CoreHarness harness;
    QString calendarId;

    TimeChangeFixture()
    {
        harness.grantAll();
        calendarId = harness.memory.defaultCalendarForNewEvents()->calendarIdentifier;
    }

    // Returns the event as the store saved it; tests look it up later by that copy's identifier
    // and compare against it.
    StoreEvent seed(StoreEvent event)
    {
        auto saved = harness.memory.seedEvent(event);
        // QVERIFY returns without a value, so it cannot be used in a function that returns one.
        // Ending the run also keeps a test from going on without its event.
        if (!saved.ok())
            qFatal("seeding failed");
        return saved.value();
    }

    StoreEvent seedTimed(std::optional<QString> title, Instant start, double hours = 1, bool daily = false)
    {
        StoreEvent e = eventAt(calendarId, title.value_or(QString()), start, start + Seconds(hours * 3600));
        // eventAt takes a plain string, so the optional is put back afterwards. Otherwise an event
        // without a title would be stored with an empty one, and the two could not be told apart.
        e.title = title;
        if (daily)
            e.recurrenceRules = {RecurrenceRule{}};
        return seed(e);
    }

    BrisvaneModel &model()
    {
        // Made once only: later calls return the same model, so the flow under test and the
        // lookups see the same events.
        if (!m_made) {
            harness.make();
            m_made = true;
        }
        return harness.model();
    }

    // The model's occurrence of the stored event starting then.
    CalendarEvent shown(const QString &identifier, Instant start)
    {
        // Both parts are needed, because the occurrences of a series share one identifier and
        // differ in their start.
        for (const CalendarEvent &e : model().allCalendarEvents())
            if (e.id == identifier && e.start == start)
                return e;
        qFatal("not shown");
        return {};
    }

    // Reads the store directly and not the model, so a test sees what was really written. A series
    // comes back as one entry for each occurrence in June 2025.
    std::vector<StoreEvent> stored(const QString &identifier)
    {
        std::vector<StoreEvent> found;
        for (StoreEvent &e : harness.memory.events(local(2025, 6, 1), local(2025, 7, 1)))
            if (e.eventIdentifier == identifier)
                found.push_back(std::move(e));
        return found;
    }

private:
    bool m_made = false;
};

// Converts through the process's local time, so the expected strings hold while that is New
// York's.
QString nyTime(Instant t) { return toDateTime(t).toLocalTime().toString(QStringLiteral("MM-dd HH:mm")); }

} // namespace

// The flow runs begin, any number of changes, then finish. A single event is saved by finish,
// while a repeating one waits for commit with a scope or for cancelScope. Each test has its own
// store, model and flow.
class ScheduleTimeChangeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void holdWithoutMovementChangesNothing()
    {
        TimeChangeFixture f;
        const StoreEvent e = f.seedTimed(QStringLiteral("Standup"), local(2025, 6, 10, 9));
        ScheduleTimeChange flow(&f.model());
        const CalendarEvent event = f.shown(e.eventIdentifier, e.start);
        flow.begin(event);
        // begin alone already shows a preview, at the event's own times, so holding a block gives
        // feedback before any movement.
        QCOMPARE(flow.dragPreview()->interval, (DateInterval{event.start, event.end}));
        QCOMPARE(flow.dragPreview()->id(), event.occurrenceId());
        flow.cancel(event.occurrenceId());
        QVERIFY(!flow.dragPreview());
        // A release that snaps back to the shown times is dropped too.
        flow.begin(event);
        // 5 points are under five minutes and less than half a quarter hour (8 points), so the
        // move snaps back to zero.
        flow.change(EventDrag::move, QSizeF(0, 5), kColumn, kHour, f.model().calendar());
        QCOMPARE(flow.dragPreview()->interval, (DateInterval{event.start, event.end}));
        flow.finish();
        QVERIFY(!flow.dragPreview() && !flow.pendingTimeChange() && !flow.timeChangeError() && !flow.showingTimeChangeScope());
        // The whole stored record is compared, so a write that left the times alone but touched
        // another field would be noticed.
        QCOMPARE(f.stored(e.eventIdentifier).front(), e);
    }

    void previewFollowsThePointerFromTheShownTimes()
    {
        TimeChangeFixture f;
        const StoreEvent e = f.seedTimed(QStringLiteral("Standup"), local(2025, 6, 10, 9));
        ScheduleTimeChange flow(&f.model());
        const CalendarEvent event = f.shown(e.eventIdentifier, e.start);
        int announcements = 0;
        // Counts how often the flow tells its surface to redraw.
        flow.changed = [&] { ++announcements; };
        flow.change(EventDrag::move, QSizeF(0, 64), kColumn, kHour, f.model().calendar());
        QVERIFY(!flow.dragPreview()); // nothing before a drag begins
        flow.begin(event);
        flow.change(EventDrag::move, QSizeF(0, 64), kColumn, kHour, f.model().calendar());
        // The translation is the total since the drag began. 128 points are two hours from 09:00,
        // so 11:00; adding it to the hour before would give 12:00.
        flow.change(EventDrag::move, QSizeF(0, 128), kColumn, kHour, f.model().calendar());
        QCOMPARE(nyTime(flow.dragPreview()->interval.start), QStringLiteral("06-10 11:00"));
        QCOMPARE(flow.dragPreview()->event, event); // always from the shown times
        // An unusable translation is dropped and the last good preview stays.
        flow.change(EventDrag::move, QSizeF(0, std::nan("")), kColumn, kHour, f.model().calendar());
        QCOMPARE(nyTime(flow.dragPreview()->interval.start), QStringLiteral("06-10 11:00"));
        // One for begin and one for each of the two good changes. The change before the drag and
        // the one that was not a number announce nothing.
        QCOMPARE(announcements, 3);
        // Another block's cancellation leaves this drag alone.
        flow.cancel(QStringLiteral("other|1"));
        QVERIFY(flow.dragPreview());
    }

    void releasedChangesAreSaved_data()
    {
        // The drag kind travels as an int and is cast back in the test, which spares declaring the
        // enum as a metatype.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSizeF>("translation");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("an hour later") << int(EventDrag::move) << QSizeF(0, 64) << "06-10 10:00"
                                       << "06-10 11:00";
        // 150 / 300 is exactly half a day, and a half rounds up to the next day.
        QTest::newRow("half a column right is the next day") << int(EventDrag::move) << QSizeF(150, 0) << "06-11 09:00"
                                                             << "06-11 10:00";
        // The half rounds away from zero on this side as well, so -0.5 becomes a full day back.
        // The 16 points down add a quarter hour to it.
        QTest::newRow("half a column left is the day before") << int(EventDrag::move) << QSizeF(-150, 16) << "06-09 09:15"
                                                              << "06-09 10:15";
        // Resizing ignores the sideways part: 300 points would be a whole day, yet the end stays
        // on the 10th and only the 32 points, half an hour, count.
        QTest::newRow("end half an hour later") << int(EventDrag::end) << QSizeF(300, 32) << "06-10 09:00"
                                                << "06-10 10:30";
        // 200 points are more than three hours, which would put the start past the end. It stops
        // at 09:45, leaving the shortest event of fifteen minutes.
        QTest::newRow("start to the last quarter") << int(EventDrag::start) << QSizeF(0, 200) << "06-10 09:45"
                                                   << "06-10 10:00";
    }

    void releasedChangesAreSaved()
    {
        QFETCH(int, kind);
        QFETCH(QSizeF, translation);
        QFETCH(QString, start);
        QFETCH(QString, end);
        TimeChangeFixture f;
        const StoreEvent e = f.seedTimed(QStringLiteral("Standup"), local(2025, 6, 10, 9));
        ScheduleTimeChange flow(&f.model());
        flow.begin(f.shown(e.eventIdentifier, e.start));
        flow.change(EventDrag(kind), translation, kColumn, kHour, f.model().calendar());
        flow.finish();
        QVERIFY(!flow.timeChangeError());
        QVERIFY(!flow.pendingTimeChange());
        const auto after = f.stored(e.eventIdentifier);
        // One entry shows that the event was changed in place and not saved as a second one.
        QCOMPARE(after.size(), std::size_t(1));
        QCOMPARE(nyTime(after.front().start), start);
        QCOMPARE(nyTime(after.front().end), end);
        QCOMPARE(after.front().title, e.title);
        f.harness.settle();
        // The lookup is the check: shown ends the run if the model has no event at the new start.
        f.shown(e.eventIdentifier, after.front().start); // the model refetched
    }

    // A time change leaves the title alone: an event without one is not renamed "Untitled".
    void untitledEventKeepsNoTitle()
    {
        TimeChangeFixture f;
        const StoreEvent e = f.seedTimed(std::nullopt, local(2025, 6, 10, 9));
        ScheduleTimeChange flow(&f.model());
        const CalendarEvent shown = f.shown(e.eventIdentifier, e.start);
        // The placeholder exists only in the shown event. If the flow saved from that and not from
        // the stored one, "Untitled" would become the real title.
        QCOMPARE(shown.title, QStringLiteral("Untitled")); // as the views name it
        flow.begin(shown);
        flow.change(EventDrag::move, QSizeF(0, 64), kColumn, kHour, f.model().calendar());
        flow.finish();
        QVERIFY(!flow.timeChangeError());
        const StoreEvent after = f.stored(e.eventIdentifier).front();
        QCOMPARE(nyTime(after.start), QStringLiteral("06-10 10:00"));
        QCOMPARE(after.title, std::nullopt);
    }

    void repeatingEventAsksFirst()
    {
        TimeChangeFixture f;
        const StoreEvent series = f.seedTimed(QStringLiteral("Daily"), local(2025, 6, 9, 9), 1, true);
        ScheduleTimeChange flow(&f.model());
        // The second occurrence, so an edit that wrongly reached the first day of the series would
        // show.
        const CalendarEvent tuesday = f.shown(series.eventIdentifier, local(2025, 6, 10, 9));
        const auto before = f.stored(series.eventIdentifier);

        flow.begin(tuesday);
        flow.change(EventDrag::move, QSizeF(0, 64), kColumn, kHour, f.model().calendar());
        flow.finish();
        // finish only asks. The change is kept as pending, the preview goes away, and the store
        // stays as it was until a scope is chosen.
        QVERIFY(flow.showingTimeChangeScope());
        QVERIFY(flow.pendingTimeChange());
        QVERIFY(!flow.dragPreview());
        QCOMPARE(f.stored(series.eventIdentifier), before);

        // Backing out of the question drops the pending change without writing, and the same
        // occurrence can be dragged again.
        flow.cancelScope();
        QVERIFY(!flow.showingTimeChangeScope() && !flow.pendingTimeChange());
        QCOMPARE(f.stored(series.eventIdentifier), before);

        // This event only: the other days keep 09:00.
        flow.begin(tuesday);
        flow.change(EventDrag::move, QSizeF(0, 64), kColumn, kHour, f.model().calendar());
        flow.finish();
        flow.commit(OccurrenceScope::thisEvent);
        QVERIFY(!flow.timeChangeError());
        QVERIFY(!flow.showingTimeChangeScope() && !flow.pendingTimeChange());
        QStringList times;
        for (const StoreEvent &e : f.stored(series.eventIdentifier))
            if (e.start < local(2025, 6, 13))
                times << nyTime(e.start);
        QCOMPARE(times, (QStringList{"06-09 09:00", "06-10 10:00", "06-11 09:00", "06-12 09:00"}));
    }

    void thisAndFutureEvents()
    {
        TimeChangeFixture f;
        const StoreEvent series = f.seedTimed(QStringLiteral("Daily"), local(2025, 6, 9, 9), 1, true);
        ScheduleTimeChange flow(&f.model());
        flow.begin(f.shown(series.eventIdentifier, local(2025, 6, 10, 9)));
        // 64 points up are one hour earlier, so 09:00 becomes 08:00.
        flow.change(EventDrag::move, QSizeF(0, -64), kColumn, kHour, f.model().calendar());
        flow.finish();
        flow.commit(OccurrenceScope::futureEvents);
        QVERIFY(!flow.timeChangeError());
        QStringList times;
        // Reads all events and not just those with the series' identifier, so the result does not
        // depend on which identifier the split-off days carry.
        for (const StoreEvent &e : f.harness.memory.events(local(2025, 6, 9), local(2025, 6, 13)))
            times << nyTime(e.start);
        QCOMPARE(times, (QStringList{"06-09 09:00", "06-10 08:00", "06-11 08:00", "06-12 08:00"}));
    }

    void editedElsewhereDuringTheDrag()
    {
        TimeChangeFixture f;
        const StoreEvent e = f.seedTimed(QStringLiteral("Standup"), local(2025, 6, 10, 9));
        ScheduleTimeChange flow(&f.model());
        flow.begin(f.shown(e.eventIdentifier, e.start));
        flow.change(EventDrag::move, QSizeF(0, 64), kColumn, kHour, f.model().calendar());
        // Someone makes it longer meanwhile.
        StoreEvent elsewhere = e;
        // Only the end differs and the start is still 09:00, so a check that compared starts alone
        // would miss this edit.
        elsewhere.end = local(2025, 6, 10, 10, 30);
        QVERIFY(f.harness.memory.saveEvent(elsewhere, Span::thisEvent).ok());
        flow.finish();
        // Before it writes, finish compares the stored event with the one the drag began from, and
        // refuses when they differ.
        QCOMPARE(
            flow.timeChangeError(),
            std::optional(QStringLiteral("This event changed while you were dragging it. Try again using its updated time.")));
        QCOMPARE(nyTime(f.stored(e.eventIdentifier).front().start), QStringLiteral("06-10 09:00"));
        // The other edit survives: the refused drag neither moved the event nor put back the old
        // end.
        QCOMPARE(nyTime(f.stored(e.eventIdentifier).front().end), QStringLiteral("06-10 10:30"));
        flow.dismissError();
        QVERIFY(!flow.timeChangeError());
    }

    void theQuestionChecksAgain()
    {
        TimeChangeFixture f;
        const StoreEvent series = f.seedTimed(QStringLiteral("Daily"), local(2025, 6, 9, 9), 1, true);
        ScheduleTimeChange flow(&f.model());
        flow.begin(f.shown(series.eventIdentifier, local(2025, 6, 10, 9)));
        flow.change(EventDrag::move, QSizeF(0, 64), kColumn, kHour, f.model().calendar());
        flow.finish();
        // The check made by finish has passed at this point, so the refusal below can only come
        // from the one made by commit.
        QVERIFY(flow.showingTimeChangeScope());
        // While the question is open the series gets longer elsewhere.
        StoreEvent moved = f.harness.memory.eventWithIdentifier(series.eventIdentifier).value();
        moved.end = moved.start + Seconds(2 * 3600);
        // Saved for all following days, so the longer time reaches the Tuesday that is being
        // dragged and not just the first day.
        QVERIFY(f.harness.memory.saveEvent(moved, Span::futureEvents).ok());
        flow.commit(OccurrenceScope::futureEvents);
        QCOMPARE(
            flow.timeChangeError(),
            std::optional(QStringLiteral("This event changed while you were dragging it. Try again using its updated time.")));
        QVERIFY(!flow.pendingTimeChange()); // dropped; the user drags again
    }

    void storeRefusalIsReported()
    {
        TimeChangeFixture f;
        const StoreEvent e = f.seedTimed(QStringLiteral("Standup"), local(2025, 6, 10, 9));
        ScheduleTimeChange flow(&f.model());
        const CalendarStoreError refusal{CalendarStoreErrorCode::storageFailure};
        // Set only after the event has been seeded, since seeding has to succeed.
        f.harness.memory.setCommitFailure(refusal);
        flow.begin(f.shown(e.eventIdentifier, e.start));
        flow.change(EventDrag::move, QSizeF(0, 64), kColumn, kHour, f.model().calendar());
        flow.finish();
        // The user gets the store's own reason, worded by WriteError, and not the message about an
        // event that changed during the drag.
        QCOMPARE(flow.timeChangeError(), std::optional(WriteError{refusal}.localizedDescription()));
        f.harness.memory.setCommitFailure(std::nullopt);
        // The refused move left nothing behind in the store.
        QCOMPARE(nyTime(f.stored(e.eventIdentifier).front().start), QStringLiteral("06-10 09:00"));
    }
};

QTEST_MAIN(ScheduleTimeChangeTest)
#include "tst_schedule_time_change.moc"
