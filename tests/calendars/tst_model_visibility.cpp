// Calendar lists, their order, and which calendars and reminder lists are shown.
#include "ModelCoreFixture.h"

#include "support/TaskRunner.h"

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Keeps the order of the input, so comparing the result checks the sorting as well as the
// contents.
QStringList titlesOf(const std::vector<StoreCalendar> &calendars)
{
    QStringList out;
    for (const auto &c : calendars)
        out << c.title;
    return out;
}

} // namespace

class ModelVisibilityTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CoreHarness> m_h;
    // Kept as members because the tests hand these values back to the model when they hide and
    // show calendars. The other calendars are reached only through the model's lists.
    StoreCalendar m_work;
    StoreCalendar m_apple;

    BrisvaneModel &model() { return m_h->model(); }
    // Reads the stored list past the model, so the tests see what is really written and not just
    // how the model answers.
    std::optional<QStringList> stored(const QString &key) { return m_h->defaults().stringList(key); }

private Q_SLOTS:
    // Access and calendars are set up before make(), so the model is built over a filled store.
    // The titles go in unsorted and in mixed case to give the sorting something to do.
    void init()
    {
        m_h = std::make_unique<CoreHarness>();
        m_h->grantAll();
        m_work = calendarNamed(QStringLiteral("w"), QStringLiteral("Work"));
        m_apple = calendarNamed(QStringLiteral("a"), QStringLiteral("apple picking"));
        StoreCalendar club = calendarNamed(QStringLiteral("c"), QStringLiteral("Club"));
        // Makes Club the one event calendar that eventCalendars() lists and writableCalendars()
        // leaves out. "Shared list" plays the same part for reminders.
        club.allowsContentModifications = false;
        m_h->memory.putCalendar(m_work);
        m_h->memory.putCalendar(m_apple);
        m_h->memory.putCalendar(club);
        m_h->memory.putCalendar(calendarNamed(QStringLiteral("b"), QStringLiteral("birthdays")));
        StoreCalendar shared = calendarNamed(QStringLiteral("s"), QStringLiteral("Shared list"), EntityType::reminder);
        shared.allowsContentModifications = false;
        m_h->memory.putCalendar(shared);
        m_h->make();
    }

    void cleanup() { m_h.reset(); }

    void listsAreSortedByTitleIgnoringCase()
    {
        // A plain comparison of character codes would put "apple picking" and "birthdays" behind
        // "Work". "Calendar" is not added in init(); it comes with the harness, as "Reminders"
        // does.
        QCOMPARE(titlesOf(model().eventCalendars()), (QStringList{"apple picking", "birthdays", "Calendar", "Club", "Work"}));
        QCOMPARE(titlesOf(model().writableCalendars()), (QStringList{"apple picking", "birthdays", "Calendar", "Work"}));
        QCOMPARE(titlesOf(model().reminderCalendars()), (QStringList{"Reminders", "Shared list"}));
        QCOMPARE(titlesOf(model().writableReminderCalendars()), QStringList{"Reminders"});
    }

    void nothingStoredShowsEverything()
    {
        for (const auto &c : model().eventCalendars())
            QVERIFY(model().isEventCalendarVisible(c));
        for (const auto &c : model().reminderCalendars())
            QVERIFY(model().isReminderCalendarVisible(c));
        // Anything but a list of texts hides nothing either.
        m_h->defaults().setString(BrisvaneModel::hiddenEventCalendarsKey, QStringLiteral("w"));
        // The stored text is exactly the identifier of Work. Were a single text read as a list of
        // one, Work would be hidden here.
        QVERIFY(model().isEventCalendarVisible(m_work));
    }

    void storedChoices()
    {
        const QString key = BrisvaneModel::hiddenEventCalendarsKey;
        model().setEventCalendar(m_work, false);
        // Hiding twice must leave one entry, not two.
        model().setEventCalendar(m_work, false);
        QCOMPARE(stored(key), QStringList{"w"});
        QVERIFY(!model().isEventCalendarVisible(m_work));
        model().setEventCalendar(m_apple, false);
        // The list is kept sorted: "a" was hidden after "w" but stands before it.
        QCOMPARE(stored(key), (QStringList{"a", "w"}));
        // Showing a calendar that was never hidden rewrites the same list.
        model().setEventCalendar(calendarNamed(QStringLiteral("z"), QStringLiteral("Zed")), true);
        QCOMPARE(stored(key), (QStringList{"a", "w"}));
        model().setEventCalendar(m_apple, true);
        model().setEventCalendar(m_work, true);
        QCOMPARE(stored(key), QStringList{});
        // Once everything is shown again, the key remains with an empty list; it is not removed.
        QVERIFY(m_h->defaults().contains(key));
        // An identifier the store no longer has stays until shown again.
        model().setReminderCalendar(calendarNamed(QStringLiteral("gone"), QString(), EntityType::reminder), false);
        // Reminder lists have a key of their own, so this write does not touch the event
        // calendars' list.
        QCOMPARE(stored(BrisvaneModel::hiddenReminderCalendarsKey), QStringList{"gone"});
    }

    void switchesRefreshAfterTheirTurn()
    {
        QVERIFY(m_h->memory
                    .seedEvent(eventAt(m_work.calendarIdentifier, QStringLiteral("Standup"), local(2025, 6, 11, 9),
                                       local(2025, 6, 11, 10)))
                    .ok());
        // Runs the refresh to its end to give a known starting point of one event before the
        // switches.
        runTask(model().refreshCalendarEvents());
        QCOMPARE(model().allCalendarEvents().size(), 1);
        model().setEventCalendar(m_work, false);
        QCOMPARE(model().allCalendarEvents().size(), 1); // the refresh runs after this turn
        // Needs the waiting form of the check: it keeps the event loop turning, which lets the
        // queued refresh run. A plain check would still see the old event, as the line above
        // shows.
        QTRY_VERIFY(model().allCalendarEvents().isEmpty());
        model().setEventCalendar(m_work, true);
        QTRY_COMPARE(model().allCalendarEvents().size(), 1);
    }
};

QTEST_GUILESS_MAIN(ModelVisibilityTest)
#include "tst_model_visibility.moc"
