// The day surface offscreen over a model on the in-memory store, in New York on Tuesday
// 10 June 2025: what it shows, and moves, resizes, the repeating-event question, paging and
// creation driven by synthetic mouse and wheel input.
#include "ManualScheduleClock.h"
#include "ScheduleViewFixture.h"

#include "calendars/EventSearch.h"
#include "core/BrisvaneAppearance.h"
#include "support/TabWalk.h"
#include "support/ViewHarness.h"

#include <QtQml/qqmlextensionplugin.h>

// Each test starts from the same seeded store: init() fills it, makes the model and loads a view
// over it, and cleanup() takes both down again. Input goes in as synthetic events at scene
// positions. Results are read back in two places: the items on screen, found by object name, and
// the store, through stored(). Positions follow from fixed measures: 64 points to an hour, 300
// points to a day, and five day columns numbered 0 to 4, of which 1 to 3 are in the frame and 2 is
// the selected day.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Weather that only records which days were prepared.
class RecordingWeather final : public AmbientWeatherSource
{
public:
    // One entry per call, holding the whole list of days asked for, so a test can check both how
    // often the surface asked and for which days.
    QList<QList<Instant>> prepared;
    // Set by a test and handed out by forecast(). Changing it tells nobody, so the test must also
    // call weatherForecastChanged() on the surface.
    QList<BrisvaneWeatherForecastPoint> points;
    QList<BrisvaneWeatherForecastPoint> forecast() const override { return points; }
    std::optional<BrisvaneWeatherForecastPoint> representativeWeather(Instant, const CivilCalendar &) const override
    {
        // No representative weather for any day; the stamps under test come from the forecast
        // points alone.
        return {};
    }
    std::optional<BrisvaneDayCelestialContext> celestialContext(Instant) const override { return {}; }
    // Appends even when the days equal the last ones, so a repeated request shows up as a larger
    // count.
    void ensureCelestialContexts(const QList<Instant> &days) override { prepared.append(days); }
};

} // namespace

// Qt Test runs init() and cleanup() around every test function and every data row, so a test may
// move events and page days without affecting the next one.
class ScheduleViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CoreHarness> m_h;
    // Declared after m_h because the view works on the model that m_h owns: members are destroyed
    // in reverse order, so the view goes first here too.
    std::unique_ptr<ScheduleViewHarness> m_view;
    QString m_calendar;
    // The events as they were saved at the start, with the identifiers the store returned. A drag
    // does not update these copies, so their start and end remain the old times to compare with.
    StoreEvent m_standup, m_review, m_daily, m_holiday;

    // Returns the saved event rather than the argument, as later lookups need its identifier. A
    // failure aborts the run, since no test means anything without its events.
    StoreEvent seed(StoreEvent e)
    {
        auto saved = m_h->memory.seedEvent(e);
        if (!saved.ok())
            qFatal("seeding failed");
        return saved.value();
    }

    void seedReminder(const QString &title, DateComponents due)
    {
        StoreReminder r;
        r.calendarIdentifier = m_h->memory.defaultCalendarForNewReminders()->calendarIdentifier;
        r.title = title;
        r.dueDateComponents = due;
        m_h->memory.seedReminder(r);
    }

    // The object name joins the event's identifier and the occurrence's start, so each day of a
    // repeating event has its own block, and a moved event is found only under its new start.
    // Gives null when no such block is drawn.
    QQuickItem *block(const StoreEvent &e, Instant start)
    {
        return m_view->item(QStringLiteral("eventBlock-") + EventSearch::occurrenceID(e.eventIdentifier, start));
    }

    // The stored occurrence of an event within twelve hours of `near`.
    StoreEvent stored(const QString &id, Instant near)
    {
        // The fetch reaches a day each way and the start is then narrowed to under twelve hours.
        // Occurrences of a daily event lie 24 hours apart, so Tuesday's at 14:00 is not mistaken
        // for Wednesday's, while an event moved by an hour is still found.
        for (StoreEvent &e : m_h->memory.events(near - Seconds(86400), near + Seconds(86400)))
            if (e.eventIdentifier == id && std::abs((e.start - near).count()) < 12 * 3600)
                return e;
        // An empty event rather than an error: its times then differ from the expected ones and
        // the caller's comparison fails.
        return {};
    }

    // Drags the block's bottom edge 64 points (an hour) down; false without a block.
    bool dragBottomEdgeAnHourDown(QQuickItem *block)
    {
        if (!block)
            return false;
        // Four points above the bottom, so the press lands on the resizing edge and not on the
        // body, which would need a hold first. The point is taken before the drag, while the block
        // has its old height.
        const QPoint from = m_view->at(block, QPointF(block->width() / 2, block->height() - 4));
        m_view->press(from);
        m_view->moveTo(from, from + QPoint(0, 64), 4);
        m_view->release(from + QPoint(0, 64));
        return true;
    }

    // Local time with month and day, so a failed comparison reads as a clock time and an event
    // that slipped to another day is noticed. The expected strings hold in the New York zone.
    static QString hm(Instant t) { return toDateTime(t).toLocalTime().toString(QStringLiteral("MM-dd HH:mm")); }

    // The current-time line drawn in one of the three days of the frame, if any.
    QQuickItem *shownTimeLine()
    {
        // Each of the five columns has its own line. Visibility alone is not enough, since the
        // line of column 0 or 4 can be visible as an item while its column lies outside the frame.
        for (QQuickItem *line : m_view->items(QStringLiteral("currentTimeLine"))) {
            const int column = line->parentItem()->property("column").toInt();
            if (line->isVisible() && column >= 1 && column <= 3)
                return line;
        }
        return nullptr;
    }

    // Within the part of the timeline the frame shows.
    bool inTimelineFrame(QQuickItem *line)
    {
        QQuickItem *timeline = m_view->item(QStringLiteral("timeline"));
        // Both the frame and the line are taken in scene coordinates, so the scroll position is
        // already counted in. The top edge belongs to the frame, the bottom edge does not.
        const QRectF frame = timeline->mapRectToScene(QRectF(0, 0, timeline->width(), timeline->height()));
        const double top = line->mapToScene(QPointF(0, 0)).y();
        return top >= frame.top() && top < frame.bottom();
    }

    // A line drawn without antialiasing shows only where it spans a device pixel's centre.
    bool reachesAPixel(QQuickItem *line)
    {
        const qreal ratio = m_view->window().effectiveDevicePixelRatio();
        const QRectF r = line->mapRectToScene(QRectF(0, 0, line->width(), line->height()));
        // The left side is the first pixel centre at or below the line's top. At ratio 1 a line
        // from 10.6 to 11.6 reaches the centre at 11.5 and shows; one from 10.6 to 11.1 ends
        // before it and would vanish.
        return std::ceil(r.top() * ratio - 0.5) + 0.5 < r.bottom() * ratio;
    }

private Q_SLOTS:
    void init()
    {
        m_h = std::make_unique<CoreHarness>();
        // Access is granted before anything is read or seeded, so that the tests run with full
        // permissions.
        m_h->grantAll();
        m_calendar = m_h->memory.defaultCalendarForNewEvents()->calendarIdentifier;
        // Standup and Review share 09:30 to 10:00, which forces them into two lanes side by side.
        m_standup = seed(eventAt(m_calendar, QStringLiteral("Standup"), local(2025, 6, 10, 9), local(2025, 6, 10, 10)));
        m_review = seed(eventAt(m_calendar, QStringLiteral("Review"), local(2025, 6, 10, 9, 30), local(2025, 6, 10, 10, 30)));
        // The series starts on Monday, so m_daily.start is Monday's 14:00. Tests that work on
        // Tuesday's occurrence must pass that start themselves.
        StoreEvent daily = eventAt(m_calendar, QStringLiteral("Daily"), local(2025, 6, 9, 14), local(2025, 6, 9, 15));
        daily.recurrenceRules = {RecurrenceRule{}};
        m_daily = seed(daily);
        // An all-day event ends at the midnight after its last day, so this one covers 10 June
        // alone.
        m_holiday = seed(eventAt(m_calendar, QStringLiteral("Holiday"), local(2025, 6, 10), local(2025, 6, 11), true));
        // A due date without an hour makes this an all-day reminder; the copy below gains 16:30
        // and so belongs in the timeline.
        DateComponents untimed;
        untimed.year = 2025;
        untimed.month = 6;
        untimed.day = 10;
        seedReminder(QStringLiteral("Buy milk"), untimed);
        DateComponents timed = untimed;
        timed.hour = 16;
        timed.minute = 30;
        seedReminder(QStringLiteral("Call"), timed);
        // Comes after the seeding, so the model starts out with these events and reminders in its
        // store.
        m_h->make();
        m_view = std::make_unique<ScheduleViewHarness>();
        QVERIFY(m_view->load(&m_h->model()));
        // What the view asked of the model (the days around the shown ones) comes in before a
        // test starts: arriving in the middle of a drag, it would lay the blocks out anew.
        m_h->settle();
        m_view->settle();
    }

    void cleanup()
    {
        // The view goes before the harness, since it still points at the model the harness owns.
        m_view.reset();
        m_h.reset();
    }

    void showsThreeDaysWithEventsInLanes()
    {
        ScheduleSurface *surface = m_view->surface();
        // The window is 946 points wide: 46 for the hour gutter and 900 for three days of 300.
        QCOMPARE(surface->dayWidth(), 300.0);
        for (const char *day : {"2025-06-09", "2025-06-10", "2025-06-11"})
            QVERIFY2(m_view->shows(m_view->item(QStringLiteral("calendar-schedule-day-") + day)), day);
        // The outer two are laid out just outside the frame.
        QQuickItem *outer = m_view->item(QStringLiteral("calendar-schedule-day-2025-06-08"));
        QVERIFY(outer);
        // At rest the strip is shifted left by one day, so the outer day's right edge meets the
        // gutter's at 46. The half point allows for rounding.
        QVERIFY(outer->mapToScene({}).x() + outer->width() <= 46.5);
        QCOMPARE(m_view->item(QStringLiteral("calendar-schedule-day-2025-06-10"))
                     ->findChild<QQuickItem *>(QStringLiteral("weekdayTitle"))
                     ->property("text")
                     .toString(),
                 m_h->model().weekdayTitle(LunarWeekday::tuesday, false));

        // Standup and Review overlap: two lanes of the middle column.
        QQuickItem *standup = block(m_standup, m_standup.start);
        QQuickItem *review = block(m_review, m_review.start);
        QVERIFY(standup && review);
        // Two lanes share the 300 points: Review runs from 152 to 298 when it is as wide as
        // Standup, which leaves narrow gaps at the sides and between them.
        QCOMPARE(standup->width(), 146.0);
        QCOMPARE(review->x(), 152.0);
        QCOMPARE(standup->y(), 9 * 64.0);
        // An hour is 64 points, less 2 that keep one block apart from the next below it.
        QCOMPARE(standup->height(), 62.0);
        QVERIFY(m_view->shows(standup));
        QCOMPARE(standup->findChild<QQuickItem *>(QStringLiteral("eventTime"))->property("text").toString(),
                 QStringLiteral("09:00 - 10:00"));

        // The timeline opens at 08:00.
        QCOMPARE(m_view->item(QStringLiteral("timeline"))->property("contentY").toDouble(), 8 * 64.0);
        QCOMPARE(m_view->item(QStringLiteral("hourGutter"))->childItems().first()->property("text").toString(),
                 QStringLiteral("00:00"));

        // The all-day row: the all-day event and the reminder without a time; the timed one in the timeline.
        QStringList allDay;
        for (QQuickItem *i : m_view->items(QStringLiteral("allDayEvent")))
            allDay << i->findChild<QQuickItem *>(QStringLiteral("eventTitle"))->property("text").toString();
        QVERIFY(allDay.contains(QStringLiteral("Holiday")));
        QStringList reminders;
        for (QQuickItem *i : m_view->items(QStringLiteral("allDayReminder")))
            reminders << i->findChild<QQuickItem *>(QStringLiteral("reminderText"))->property("text").toString();
        // Compares the whole list, so it also proves that the timed reminder has not been put in
        // the all-day row.
        QCOMPARE(reminders, QStringList{QStringLiteral("\u25CB Buy milk")});
        // Within a cell, events stack above reminders and both take the cell's full width.
        QQuickItem *holiday = nullptr;
        // Looked up by title, as the order of the all-day items is not something to rely on. The
        // check above has shown that it exists.
        for (QQuickItem *i : m_view->items(QStringLiteral("allDayEvent")))
            if (i->findChild<QQuickItem *>(QStringLiteral("eventTitle"))->property("text").toString() ==
                QStringLiteral("Holiday"))
                holiday = i;
        QQuickItem *milk = m_view->items(QStringLiteral("allDayReminder")).first();
        // Scene coordinates, because the two items need not have the same parent and their own x
        // and y could not be compared.
        const QRectF holidayFrame = holiday->mapRectToScene(QRectF(0, 0, holiday->width(), holiday->height()));
        const QRectF milkFrame = milk->mapRectToScene(QRectF(0, 0, milk->width(), milk->height()));
        QCOMPARE(milkFrame.x(), holidayFrame.x());
        QVERIFY(milkFrame.top() >= holidayFrame.bottom());
        QCOMPARE(milkFrame.width(), holidayFrame.width());
        const auto timed = m_view->items(QStringLiteral("timedReminder"));
        QCOMPARE(timed.size(), 1);
        // 16:30 is 16.5 hours of 64 points, that is 1056.
        QCOMPARE(timed.first()->y(), 16.5 * 64);
        QCOMPARE(m_view->item(QStringLiteral("allDayLabel"))->property("text").toString(), QStringLiteral("All day"));
    }

    void pressAndHoldMovesAnEvent()
    {
        QQuickItem *standup = block(m_standup, m_standup.start);
        const QPoint from = m_view->at(standup, QPointF(standup->width() / 2, standup->height() / 2));
        m_view->press(from);
        QTest::qWait(100);
        // A press in the block's body must be held before it becomes a drag. After 100
        // milliseconds it has not yet, which leaves room for a plain click.
        QVERIFY(m_view->surface()->draggedId().isEmpty());
        // The move must wait for this: the faded block is the sign that the hold has taken effect.
        QTRY_COMPARE(standup->opacity(), 0.15); // held: the preview begins at the shown times
        const QPoint to = from + QPoint(0, 64);
        m_view->moveTo(from, to);
        // One preview per column, in column order, so index 2 is the selected day, where the
        // pointer stays.
        QQuickItem *preview = m_view->surface()->columns()[2] ? m_view->items(QStringLiteral("dragPreview"))[2] : nullptr;
        QVERIFY(preview && preview->isVisible());
        // From 576 by 64 points to 640, the top of 10:00.
        QCOMPARE(preview->y(), 10 * 64.0);
        QCOMPARE(preview->findChild<QQuickItem *>(QStringLiteral("eventTime"))->property("text").toString(),
                 QStringLiteral("10:00 - 11:00"));
        m_view->release(to);
        QCOMPARE(hm(stored(m_standup.eventIdentifier, m_standup.start).start), QStringLiteral("06-10 10:00"));
        // The end moves along with the start, so the event keeps its length of an hour.
        QCOMPARE(hm(stored(m_standup.eventIdentifier, m_standup.start).end), QStringLiteral("06-10 11:00"));
        QVERIFY(!preview->isVisible());
        QTRY_VERIFY(block(m_standup, local(2025, 6, 10, 10)) != nullptr); // redrawn from the model
    }

    void edgeResizesAtOnce()
    {
        QQuickItem *review = block(m_review, m_review.start);
        // Five points above the bottom is still inside the resizing edge. No hold is waited for,
        // unlike a drag of the whole block.
        const QPoint from = m_view->at(review, QPointF(review->width() / 2, review->height() - 5));
        m_view->press(from);
        m_view->moveTo(from, from + QPoint(0, 32), 4);
        m_view->release(from + QPoint(0, 32));
        const StoreEvent after = stored(m_review.eventIdentifier, m_review.start);
        QCOMPARE(hm(after.start), QStringLiteral("06-10 09:30"));
        // 32 points are half an hour, so 10:30 becomes 11:00. The start above must stay where it
        // was.
        QCOMPARE(hm(after.end), QStringLiteral("06-10 11:00"));
    }

    // Dragging past the bottom of the timeline scrolls it by hand, and the scrolled distance
    // counts toward the move.
    void draggingPastTheEdgeScrollsTheTimeline()
    {
        // The surface ends above the window's bottom, so the pointer can go past it.
        m_view->root()->setHeight(700);
        m_view->settle();
        QQuickItem *timeline = m_view->item(QStringLiteral("timeline"));
        const double before = timeline->property("contentY").toDouble();
        QQuickItem *standup = block(m_standup, m_standup.start);
        const QPoint from = m_view->at(standup, QPointF(20, standup->height() / 2));
        m_view->press(from);
        QTRY_COMPARE(standup->opacity(), 0.15);
        // Taken after the hold and in window coordinates, so that the target lies exactly 30
        // points below the visible timeline.
        const int bottom = m_view->at(timeline, QPointF(0, timeline->height())).y();
        const QPoint to(from.x(), bottom + 30);
        m_view->moveTo(from, to, 4);
        // Each move shifts sideways by one point so that it is a new pointer position, while the
        // height stays the same. The timeline scrolls by the 30 points of overshoot on each such
        // move.
        for (int i = 1; i <= 3; ++i)
            QTest::mouseMove(&m_view->window(), to + QPoint(i, 0)); // held past the edge: scrolls on
        const double scrolled = timeline->property("contentY").toDouble() - before;
        QCOMPARE(scrolled, 4 * 30.0); // the last step and the three that followed
        m_view->release(to + QPoint(3, 0));
        // Pointer travel and scrolled distance add up before the change to minutes. With 392
        // points of travel and 120 scrolled, 512 points make 480 minutes, so 09:00 becomes 17:00.
        const double minutes = (to.y() - from.y() + scrolled) / 64.0 * 60.0;
        // The start is rounded to the nearest quarter of an hour, counted from midnight, as the
        // surface does when it moves an event.
        const Instant expected = local(2025, 6, 10) + Seconds(std::round((9 * 60 + minutes) / 15) * 15 * 60);
        // Searched around the expected start and not the old one, since a long drag could leave
        // the twelve-hour range of stored().
        QCOMPARE(hm(stored(m_standup.eventIdentifier, expected).start), hm(expected));
    }

    void quickClickOpensTheEvent()
    {
        // The signal is named as text because it is declared by the loaded root item and the C++
        // type here has no member for it.
        QSignalSpy opened(m_view->root(), SIGNAL(openEvent(QVariant, QString)));
        QQuickItem *standup = block(m_standup, m_standup.start);
        QTest::mouseClick(&m_view->window(), Qt::LeftButton, {}, m_view->at(standup, QPointF(20, 30)));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(qvariant_cast<CalendarEvent>(opened.first().at(0)).title, QStringLiteral("Standup"));
        // A press and release without a hold must leave the time alone.
        QCOMPARE(stored(m_standup.eventIdentifier, m_standup.start).start, m_standup.start);
    }

    void repeatingEventAsksBeforeSaving()
    {
        QQuickItem *timeline = m_view->item(QStringLiteral("timeline"));
        // Puts 12:00 at the top, so the 14:00 block starts 128 points down and both ends of the
        // drag are well inside the frame.
        timeline->setProperty("contentY", 12 * 64.0);
        m_view->settle();
        const Instant tuesday = local(2025, 6, 10, 14);
        QVERIFY(dragBottomEdgeAnHourDown(block(m_daily, tuesday)));
        QVERIFY(m_view->surface()->showingTimeChangeScope());
        QObject *dialog = m_view->root()->findChild<QObject *>(QStringLiteral("timeChangeScopeDialog"));
        QTRY_VERIFY(dialog && dialog->property("visible").toBool());
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Change repeating event?"));
        // The drag alone saves nothing: the new end waits for the answer.
        QCOMPARE(stored(m_daily.eventIdentifier, tuesday).end, local(2025, 6, 10, 15)); // not yet

        QQuickItem *onlyThis = m_view->item(QStringLiteral("changeThisEventOnly"));
        QVERIFY(onlyThis);
        QCOMPARE(onlyThis->property("text").toString(), QStringLiteral("Change this event only"));
        // The button must have been laid out before its centre is worked out, or the click would
        // miss it.
        QTRY_VERIFY(onlyThis->isVisible() && onlyThis->width() > 0);
        m_view->settle();
        QTest::mouseClick(&m_view->window(), Qt::LeftButton, {},
                          m_view->at(onlyThis, QPointF(onlyThis->width() / 2, onlyThis->height() / 2)));
        QVERIFY(!m_view->surface()->showingTimeChangeScope());
        QCOMPARE(hm(stored(m_daily.eventIdentifier, tuesday).end), QStringLiteral("06-10 16:00"));
        // Wednesday keeps its old end, which shows that the change was made to the one occurrence
        // and not to the series.
        QCOMPARE(hm(stored(m_daily.eventIdentifier, local(2025, 6, 11, 14)).end), QStringLiteral("06-11 15:00"));
    }

    // Each drag's "Change repeating event?" starts on Cancel, ringed, whichever choice the
    // last one was left on: a Return at once changes nothing, and Escape cancels too.
    void theRepeatingQuestionStartsOnCancel()
    {
        QQuickItem *timeline = m_view->item(QStringLiteral("timeline"));
        timeline->setProperty("contentY", 12 * 64.0);
        m_view->settle();
        const Instant tuesday = local(2025, 6, 10, 14);
        QObject *question = m_view->root()->findChild<QObject *>(QStringLiteral("timeChangeScopeDialog"));
        QVERIFY(question);
        QQuickWindow &window = m_view->window();
        // Drags Tuesday's occurrence an hour down: the question opens.
        const auto drag = [&] {
            QVERIFY(dragBottomEdgeAnHourDown(block(m_daily, tuesday)));
            QVERIFY(m_view->surface()->showingTimeChangeScope());
            QTRY_VERIFY(question->property("opened").toBool());
        };
        // Waits for the dialog to go, then checks Tuesday and Wednesday, so that neither a single
        // change nor one to the series gets by.
        const auto unchanged = [&] {
            QTRY_VERIFY(!question->property("visible").toBool());
            QVERIFY(!m_view->surface()->showingTimeChangeScope());
            QCOMPARE(hm(stored(m_daily.eventIdentifier, tuesday).end), QStringLiteral("06-10 15:00"));
            QCOMPARE(hm(stored(m_daily.eventIdentifier, local(2025, 6, 11, 14)).end), QStringLiteral("06-11 15:00"));
        };

        drag();
        // An empty string means no fault. It is retried because focus may arrive only after the
        // dialog has opened.
        QTRY_COMPARE(startFault(window, QStringLiteral("cancelTimeChange")), QString());
        // Leaves the focus on a choice that would change the series, so the second question has
        // something to reset.
        QTest::keyClick(&window, Qt::Key_Backtab);
        QCOMPARE(focusedControl(window)->objectName(), QStringLiteral("changeThisAndFutureEvents"));
        QVERIFY(showsFocusRing(window, focusedControl(window)));
        QTest::keyClick(&window, Qt::Key_Escape);
        unchanged();

        drag();
        QTRY_COMPARE(startFault(window, QStringLiteral("cancelTimeChange")), QString());
        // Return presses whichever button has the focus, so an unchanged event proves that the
        // question was back on Cancel.
        QTest::keyClick(&window, Qt::Key_Return);
        unchanged();
    }

    void sidewaysWheelPagesByADay()
    {
        const QString before = m_h->model().selectedDayKey();
        QCOMPARE(before, QStringLiteral("2025-06-10"));
        const QPoint over(500, 400);
        m_view->wheel(over, QPoint(-120, 0));
        // The strip rests at -300, with one day hidden on the left, and one notch takes it 40
        // further.
        QCOMPARE(m_view->surface()->stripX(), -340.0); // one line of 40 points
        QTRY_COMPARE(m_h->model().selectedDayKey(), QStringLiteral("2025-06-11"));
        // Once the day has changed the strip is back at its resting place: the columns now show
        // other days, and 12 June has come into the frame.
        QTRY_COMPARE(m_view->surface()->stripX(), -300.0);
        QVERIFY(m_view->shows(m_view->item(QStringLiteral("calendar-schedule-day-2025-06-12"))));
        // A vertical wheel scrolls the timeline instead.
        QQuickItem *timeline = m_view->item(QStringLiteral("timeline"));
        const double y = timeline->property("contentY").toDouble();
        m_view->wheel(over, QPoint(0, -120));
        QTRY_VERIFY(timeline->property("contentY").toDouble() > y);
        // The day must not change along with the vertical scroll.
        QCOMPARE(m_h->model().selectedDayKey(), QStringLiteral("2025-06-11"));
    }

    // A sideways trackpad scroll cut off by the window losing focus settles instead of
    // staying half-slid.
    void interruptedScrollSettles()
    {
        const QPoint over(500, 400);
        // Pixel distances, as a trackpad sends them: 10 and 20 points take the strip from -300 to
        // -330. No end of the scroll is sent, so only the loss of focus can finish it.
        m_view->wheel(over, {}, QPoint(-10, 0), Qt::ScrollBegin);
        m_view->wheel(over, {}, QPoint(-20, 0), Qt::ScrollUpdate);
        QCOMPARE(m_view->surface()->stripX(), -330.0);
        QWindow other;
        other.resize(100, 100);
        other.show();
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Both conditions together, since the strip may pass through a value while it is still
        // moving.
        QTRY_VERIFY(!m_view->surface()->pager().isSettling() && m_view->surface()->stripX() == -300.0);
        // The flick was fast enough to page.
        QCOMPARE(m_h->model().selectedDayKey(), QStringLiteral("2025-06-11"));
    }

    // The current-time line is on the first frame at its minute, inside the frame of the
    // timeline, and again when the selected day brings today back; the clock moves it.
    void currentTimeLineFromTheFirstFrame_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("morningAtTheTop");
        // At 14:30 the line is at 928, within reach of the usual 08:00 opening at 512. At 23:10 it
        // is near 1483, too far below, and at 02:05 near 133, above it, so those two must open
        // scrolled elsewhere.
        QTest::newRow("afternoon") << 14 << 30 << true;
        QTest::newRow("late evening") << 23 << 10 << false;
        QTest::newRow("small hours") << 2 << 5 << false;
    }

    void currentTimeLineFromTheFirstFrame()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(bool, morningAtTheTop);
        const auto lineY = [](int h, int m) { return (h * 60 + m) * 64 / 60.0; };
        auto clock = std::make_shared<ManualScheduleClock>();
        Instant now = local(2025, 6, 10, hour, minute);
        // The starting values match no real line, so a first frame without one fails the checks
        // below.
        struct Seen
        {
            int frames = 0;
            QString column;
            double y = -1;
            bool inFrame = false;
        } first;
        m_view = std::make_unique<ScheduleViewHarness>();
        // The clock and the time are set in this callback, before the first frame is drawn; set
        // after load(), they would come too late for what is tested.
        QVERIFY(m_view->load(&m_h->model(), QSize(946, 900), [&](ScheduleSurface *surface) {
            surface->setClock(clock);
            surface->setNow([&now] { return now; });
            connect(
                &m_view->window(), &QQuickWindow::frameSwapped, this,
                [&] {
                    // Only the first frame is recorded. A line that appears or moves into place
                    // later does not count.
                    if (first.frames++ > 0)
                        return;
                    if (QQuickItem *line = shownTimeLine()) {
                        first.column = line->parentItem()->objectName();
                        first.y = line->y();
                        first.inFrame = inTimelineFrame(line);
                    }
                },
                Qt::DirectConnection);
        }));
        QVERIFY(first.frames > 0);
        QCOMPARE(first.column, QStringLiteral("timelineColumn-2"));
        QCOMPARE(first.y, lineY(hour, minute));
        QVERIFY(first.inFrame);
        QQuickItem *timeline = m_view->item(QStringLiteral("timeline"));
        QCOMPARE(timeline->property("contentY").toDouble() == 8 * 64, morningAtTheTop);

        // The clock moves it; it reaches a device pixel at every minute of the hour.
        for (int m = 0; m < 60; ++m) {
            // The time is changed before the clock advances, because the tick is what makes the
            // surface read it again.
            now = local(2025, 6, 10, hour, m);
            clock->advance(1000);
            QQuickItem *line = shownTimeLine();
            QVERIFY(line);
            // A minute is 64/60 points, so most minutes give a fractional position. That is why
            // every one of them is checked for a pixel.
            QCOMPARE(line->y(), lineY(hour, m));
            QVERIFY2(reachesAPixel(line), qPrintable(QStringLiteral("%1:%2").arg(hour).arg(m)));
        }

        // A day on, today is still in the frame: the line and the scroll position stay.
        const double scrolled = timeline->property("contentY").toDouble();
        m_h->model().moveDays(1);
        // The selected day is now 11 June in column 2, which leaves today in column 1.
        QCOMPARE(shownTimeLine()->parentItem()->objectName(), QStringLiteral("timelineColumn-1"));
        QCOMPARE(timeline->property("contentY").toDouble(), scrolled);
        // Away from today, the timeline scrolled where the line would be out of the frame...
        m_h->model().moveDays(2);
        QVERIFY(!shownTimeLine());
        // 768 is the middle of the 1536-point day. A line in the upper half gets the timeline
        // scrolled to the very bottom, one in the lower half to the top, so the return has to
        // scroll to show it.
        timeline->setProperty("contentY", lineY(hour, 59) < 768 ? 1536 - timeline->height() : 0.0);
        // ...and back: the line shows again, in the frame.
        m_h->model().moveDays(-3);
        QCOMPARE(shownTimeLine()->parentItem()->objectName(), QStringLiteral("timelineColumn-2"));
        QCOMPARE(shownTimeLine()->y(), lineY(hour, 59));
        QVERIFY(inTimelineFrame(shownTimeLine()));
    }

    void currentTimeLineAndWeatherPreparation()
    {
        ScheduleSurface *surface = m_view->surface();
        surface->setNow([] { return local(2025, 6, 10, 14, 30); });
        const auto lines = m_view->items(QStringLiteral("currentTimeLine"));
        QCOMPARE(lines.size(), 5);
        // Only the middle column holds today; the other four keep their lines hidden.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(lines[i]->isVisible(), i == 2);
        QCOMPARE(lines[2]->y(), 14.5 * 64);

        // As the window hands its weather model over.
        RecordingWeather weather;
        m_view->root()->setProperty("weatherSource", QVariant::fromValue<AmbientWeatherSource *>(&weather));
        QCOMPARE(surface->weatherSourceValue().value<AmbientWeatherSource *>(), &weather);
        // Rebuilds at once, so the request can be counted without waiting for the event loop.
        surface->rebuildNow();
        QCOMPARE(weather.prepared.size(), 1);
        // All five columns are prepared, not just the three in the frame, so the outer days are
        // ready when they slide in.
        QCOMPARE(
            weather.prepared[0],
            (QList<Instant>{local(2025, 6, 8), local(2025, 6, 9), local(2025, 6, 10), local(2025, 6, 11), local(2025, 6, 12)}));
        surface->rebuildNow(); // the same days: not asked again
        QCOMPARE(weather.prepared.size(), 1);
        m_h->model().moveDays(1);
        QCOMPARE(weather.prepared.size(), 2);
        QCOMPARE(weather.prepared[1].last(), local(2025, 6, 13));
        // With weather hidden, new days are not asked for. Turning it on again asks for the days
        // then shown, which makes the third request.
        surface->setShowWeather(false);
        m_h->model().moveDays(1);
        QCOMPARE(weather.prepared.size(), 2);
        surface->setShowWeather(true);
        surface->rebuildNow();
        QCOMPARE(weather.prepared.size(), 3);

        // One forecast hour on the selected day: its stamp, and the day's events make room.
        m_h->model().moveDays(-2);
        BrisvaneWeatherForecastPoint rain;
        rain.time = local(2025, 6, 10, 15);
        rain.condition = BrisvaneAmbientSnapshot::Condition::rain;
        rain.temperature = -2.5;
        // Set before the surface is told of the change, as that is when it has a reason to read
        // the points again.
        weather.points = {rain};
        surface->weatherForecastChanged();
        surface->rebuildNow();
        m_view->settle();
        const auto stamps = m_view->items(QStringLiteral("weatherStamp"));
        QCOMPARE(stamps.size(), 1);
        QCOMPARE(stamps.first()->y(), 15 * 64.0);
        QCOMPARE(stamps.first()->findChild<QQuickItem *>(QStringLiteral("temperature"))->property("text").toString(),
                 QStringLiteral("-3°"));
        QCOMPARE(stamps.first()->property("accessibleName").toString(), QStringLiteral("Rain, -3 degrees"));
        QQuickItem *standup = block(m_standup, m_standup.start);
        // The stamp takes the left of the column: Standup's lane starts at 42 and is 126 wide,
        // against 146 without weather.
        QCOMPARE(standup->x(), 42.0);
        QCOMPARE(standup->width(), 126.0);
        // The weather object is local to this test while the view lives until cleanup(), so the
        // view has to let go of it here.
        m_view->root()->setProperty("weatherSource", QVariant());
        QCOMPARE(surface->weatherSourceValue().value<AmbientWeatherSource *>(), nullptr);
    }

    // An event's label in blocks of 15 minutes to two hours: every line it shows lies whole
    // inside the block; what does not fit is left out from the bottom, never cut; the title's
    // first line always shows.
    void shortBlocksShowWholeLines_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("showsTime");
        QTest::addColumn<bool>("showsLocation");
        const QString shortTitle = QStringLiteral("Standup");
        const QString longTitle = QStringLiteral("Planning the autumn release with the whole team");
        const QString place = QStringLiteral("Room 4, second floor, by the lifts");
        // A block is its natural height less 2 points, at 64 points an hour, at least 24.
        QTest::newRow("15 minutes") << 24 << shortTitle << place << false << false;
        QTest::newRow("30 minutes") << 30 << shortTitle << place << false << false;
        QTest::newRow("45 minutes") << 46 << shortTitle << place << true << false;
        QTest::newRow("an hour") << 62 << shortTitle << place << true << true;
        QTest::newRow("30 minutes, long title") << 30 << longTitle << QString() << false << false;
        // At the same height as the short title's hour, the long title takes the room that the
        // time and the place had there.
        QTest::newRow("an hour, long title") << 62 << longTitle << place << false << false;
        QTest::newRow("two hours, long title") << 126 << longTitle << place << true << true;
    }
    void shortBlocksShowWholeLines()
    {
        QFETCH(int, height);
        QFETCH(QString, title);
        QFETCH(QString, location);
        QFETCH(bool, showsTime);
        QFETCH(bool, showsLocation);
        // Loads the label alone, 146 wide like a block in one of two lanes, so its height can be
        // set directly without an event of that length.
        ViewHarness view(QStringLiteral("schedule/views/"));
        QQuickItem *label = view.load(QStringLiteral("ScheduleEventLabel.qml"),
                                      {{QStringLiteral("title"), title},
                                       {QStringLiteral("timeText"), QStringLiteral("10:00 - 10:30")},
                                       {QStringLiteral("location"), location}},
                                      QSize(146, height));
        QVERIFY(label);
        QCOMPARE(label->height(), double(height));
        view.settle();
        for (const char *name : {"eventTitle", "eventTime", "eventLocation"}) {
            QQuickItem *line = view.item(QLatin1String(name));
            QVERIFY(line);
            // A line that was left out has no need to fit.
            if (!line->isVisible())
                continue;
            // Measured in the label's own coordinates, so a line nested in other items is still
            // compared with the block's height.
            const QRectF frame = line->mapRectToItem(label, QRectF(0, 0, line->width(), line->height()));
            QVERIFY2(frame.bottom() <= height,
                     qPrintable(QStringLiteral("%1 reaches %2 in %3").arg(QLatin1String(name)).arg(frame.bottom()).arg(height)));
        }
        QVERIFY(view.shows(QStringLiteral("eventTitle")));
        QCOMPARE(view.shows(QStringLiteral("eventTime")), showsTime);
        QCOMPARE(view.shows(QStringLiteral("eventLocation")), showsLocation);
    }

    // A rule down each day's leading edge, the first one against the hour gutter, drawn in
    // light as in dark.
    void dayRulesInBothAppearances_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void dayRulesInBothAppearances()
    {
        QFETCH(bool, dark);
        m_view->root()->setProperty("dark", dark);
        m_view->settle();
        // The expected ground colour comes from the theme for the same appearance, so the checks
        // below work on light and dark alike.
        const QColor ground = calendarTheme::cellBackground(dark ? BrisvaneColorScheme::dark : BrisvaneColorScheme::light);
        QQuickItem *timeline = m_view->item(QStringLiteral("timeline"));
        const QRectF frame = timeline->mapRectToScene(QRectF(0, 0, timeline->width(), timeline->height()));
        const QImage shot = m_view->window().grabWindow();
        // Two steps of tolerance in red and green, to allow for small differences in drawing.
        const auto plain = [&](QColor c) { return qAbs(c.red() - ground.red()) <= 2 && qAbs(c.green() - ground.green()) <= 2; };
        int checked = 0;
        for (QQuickItem *rule : m_view->items(QStringLiteral("daySeparator"))) {
            const int column = rule->parentItem()->property("column").toInt();
            // The rules of the outer columns are outside the frame, so the picture holds nothing
            // to check for them.
            if (column < 1 || column > 3)
                continue;
            const int x = int(std::floor(rule->mapToScene(QPointF(0, 0)).x()));
            int drawn = 0, samples = 0;
            // Every seventh row is sampled, with 3 points left off at each end to keep clear of
            // the timeline's own edges.
            for (int y = int(frame.top()) + 3; y < int(frame.bottom()) - 3; y += 7) {
                // Beside an event, a stamp or the gutter's text the ground is not plain.
                if (!plain(shot.pixelColor(x + 2, y)))
                    continue;
                ++samples;
                const QColor at = shot.pixelColor(x, y);
                // The rule must differ from the ground by at least 20 in red, well beyond the 2
                // that still count as plain.
                if (qAbs(at.red() - ground.red()) >= 20)
                    ++drawn;
            }
            // The minimum of samples keeps the test from passing when nearly every row was skipped
            // as not plain.
            QVERIFY2(samples > 20 && drawn == samples,
                     qPrintable(QStringLiteral("column %1: the rule shows at %2 of %3").arg(column).arg(drawn).arg(samples)));
            ++checked;
        }
        // Fails if a rule is missing altogether, which the loop by itself would not notice.
        QCOMPARE(checked, 3);
    }

    void doubleClickOnEmptyTimeCreates()
    {
        QSignalSpy added(m_view->root(), SIGNAL(addEvent(QDateTime)));
        // One such row per column, in column order, so index 3 is the day after the selected one.
        // Nothing is seeded there at 11:00.
        QQuickItem *row = m_view->items(QStringLiteral("hourRow-11"))[3]; // Wednesday
        QTest::mouseDClick(&m_view->window(), Qt::LeftButton, {}, m_view->at(row, QPointF(100, 20)));
        QCOMPARE(added.size(), 1);
        // 20 of 64 points is 18.75 minutes past eleven, and the new event starts at 11:30:
        // creation goes to the half hour, where a drag would go to the nearest quarter, 11:15.
        QCOMPARE(fromDateTime(added.first().at(0).toDateTime()), local(2025, 6, 11, 11, 30));
    }
};

// Supplies main() with a GUI application and runs the slots. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ScheduleViewTest)
#include "tst_schedule_view.moc"
