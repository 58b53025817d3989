// A main window's root without a window: its models and defaults, the toolbar's operations,
// the surfaces' and panels' callbacks, and its start-up, refresh, weather and account work.
#include "RootFixture.h"

#include "support/TaskRunner.h"

#include <QSignalSpy>

using namespace brisvane;
using namespace brisvane::testing;

class WindowRootTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RootHarness> m_h;

    // Access and the calendar are put in the store before the root is made, so the root finds them
    // there from the beginning. A second call in one slot replaces the harness, and references
    // taken from the first must not be used after that.
    BrisvaneRootModel &make()
    {
        m_h = std::make_unique<RootHarness>();
        m_h->store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::fullAccess);
        m_h->store.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::fullAccess);
        m_h->store.putCalendar(calendarNamed(QStringLiteral("home"), QStringLiteral("Home")));
        return m_h->make();
    }
    // Shown and active, its start-up work done.
    BrisvaneRootModel &shown()
    {
        BrisvaneRootModel &root = make();
        root.setScenePhase(ScenePhase::active);
        root.windowAppeared();
        // Finishes the start-up work here, so that a count a test takes next is a baseline and
        // later differences come from the test's own steps.
        m_h->settle();
        return root;
    }

private Q_SLOTS:
    // Qt Test calls this after every test function and after every data row, also when a check has
    // failed, so no harness reaches the next run.
    void cleanup() { m_h.reset(); }

    void aNewWindowOpensOnTheMonth()
    {
        BrisvaneRootModel &root = make();
        QCOMPARE(root.surfaceRaw(), QStringLiteral("Month"));
        QVERIFY(!root.showingSearch() && !root.showingCalendars() && !root.showingInvitations() &&
                !root.showingCreationChoices());
        // This is the harness's today: goToToday() comes back to the same day in the navigation
        // test.
        QCOMPARE(root.selectedDayKey(), QStringLiteral("2025-06-10"));
        QCOMPARE(root.headerTitle(), QStringLiteral("Moon 6"));
        QVERIFY(root.headerOpensStory());
        root.setGregorianKeyboardPressed(true);
        // While the Gregorian preview is held, the title names the Gregorian months the lunation
        // touches. Lunation 6 starts at the end of May and runs into June, hence both names.
        QCOMPARE(root.headerTitle(), QStringLiteral("May to Jun"));
        root.setGregorianKeyboardPressed(false);
        root.setSurfaceRaw(QStringLiteral("Year"));
        QCOMPARE(root.headerTitle(), QStringLiteral("Year"));
        QVERIFY(!root.headerOpensStory());
        // Not a surface: nothing changes.
        root.setSurfaceRaw(QStringLiteral("month"));
        // Raw surface names are matched with their case: "month" is not "Month", so the root stays
        // on the Year set above.
        QCOMPARE(root.surface(), DesktopSurface::year);
    }

    // Bindings re-read only what moved: a change signals the properties it changed, no others.
    void eachChangeNotifiesOnlyWhatItMoved()
    {
        BrisvaneRootModel &root = make();
        using R = BrisvaneRootModel;
        // fired() walks this list in order, so the expected names below follow the list and not
        // the order in which the signals were sent.
        const QList<std::pair<const char *, void (R::*)()>> watched{
            {"surface", &R::surfaceChanged},
            {"showingCalendars", &R::showingCalendarsChanged},
            {"keyboard", &R::isGregorianKeyboardPressedChanged},
            {"pressed", &R::isGregorianPressedChanged},
            {"headerTitle", &R::headerTitleChanged},
            {"headerOpensStory", &R::headerOpensStoryChanged},
            {"selectedDayKey", &R::selectedDayKeyChanged},
        };
        // A spy can be neither copied nor moved, so the vector holds pointers to them.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const auto &[name, signal] : watched)
            spies.push_back(std::make_unique<QSignalSpy>(&root, signal));
        // Returns the names of the signals sent since the last call. It tells whether a signal
        // fired, not how often.
        const auto fired = [&] {
            QStringList names;
            for (qsizetype i = 0; i < watched.size(); ++i)
                if (!spies[i]->isEmpty())
                    names << QString::fromLatin1(watched[i].first);
            // Emptying the spies makes each check cover only the step just before it.
            for (auto &spy : spies)
                spy->clear();
            return names;
        };
        root.setShowingCalendars(true);
        QCOMPARE(fired(), QStringList({"showingCalendars"}));
        // Setting the value it already has must stay silent.
        root.setShowingCalendars(true);
        QCOMPARE(fired(), QStringList());
        root.setGregorianKeyboardPressed(true);
        // One key moves three properties: its own half, the combined pressed state and the title,
        // which goes from "Moon 6" to "May to Jun". Whether the title opens a story does not
        // change.
        QCOMPARE(fired(), QStringList({"keyboard", "pressed", "headerTitle"}));
        root.setGregorianKeyboardPressed(false);
        QCOMPARE(fired(), QStringList({"keyboard", "pressed", "headerTitle"}));
        root.setSurfaceRaw(QStringLiteral("Day"));
        // Month and Day share the lunation title and both let it open the story, so only the
        // surface is signalled.
        QCOMPARE(fired(), QStringList({"surface"}));
        root.navigate(1); // the same lunation: the title stays
        QCOMPARE(fired(), QStringList({"selectedDayKey"}));
        root.setSurfaceRaw(QStringLiteral("Year"));
        QCOMPARE(fired(), QStringList({"surface", "headerTitle", "headerOpensStory"}));
    }

    // Qt Test pairs this with the slot of the same name without _data and runs that slot once for
    // each row.
    void navigationMovesByTheSurfacesUnit_data()
    {
        QTest::addColumn<QString>("surface");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("selected");
        // Going forward lands on the first day of the next lunation, going back on the last day of
        // the previous one. The two landings enclose the lunation shown: 29 May to 26 June, 29
        // days.
        QTest::newRow("next lunation") << "Month" << 1 << "2025-06-27";
        QTest::newRow("previous lunation ends on its last day") << "Month" << -1 << "2025-05-28";
        QTest::newRow("next day") << "Day" << 1 << "2025-06-11";
        QTest::newRow("previous day") << "Day" << -1 << "2025-06-09";
        // A year step keeps the month and the day.
        QTest::newRow("next year") << "Year" << 1 << "2026-06-10";
    }

    void navigationMovesByTheSurfacesUnit()
    {
        QFETCH(QString, surface);
        QFETCH(int, step);
        QFETCH(QString, selected);
        BrisvaneRootModel &root = make();
        root.setSurfaceRaw(surface);
        root.navigate(step);
        QCOMPARE(root.selectedDayKey(), selected);
        root.goToToday();
        QCOMPARE(root.selectedDayKey(), QStringLiteral("2025-06-10"));
    }

    void theKeyboardPreviewEndsWhenTheCaptureIsDisabled()
    {
        BrisvaneRootModel &root = make();
        root.setScenePhase(ScenePhase::active);
        QVERIFY(root.canPreviewGregorianWithKeyboard());
        root.setShowingCalendars(true);
        // The calendars panel leaves the keyboard capture on, while search, below, turns it off.
        QVERIFY(root.canPreviewGregorianWithKeyboard());
        root.setGregorianKeyboardPressed(true);
        root.setGregorianMousePressed(true);
        root.setShowingSearch(true);
        QVERIFY(!root.canPreviewGregorianWithKeyboard());
        // The held key is dropped when the capture goes off, without a call that releases it.
        QVERIFY(!root.isGregorianKeyboardPressed());
        // The mouse half is the capsule's own.
        QVERIFY(root.isGregorianMousePressed());
        // The combined state holds while either half is pressed, and the mouse half still is.
        QVERIFY(root.isGregorianPressed());
    }

    void searchPanelCallbacks()
    {
        BrisvaneRootModel &root = make();
        QVERIFY(
            m_h->store
                .seedEvent(eventAt(QStringLiteral("home"), QStringLiteral("Ferry"), local(2025, 7, 2, 8), local(2025, 7, 2, 9)))
                .ok());
        root.showSearch();
        root.model().beginSearching();
        QVERIFY(root.model().searchIsPresented());
        root.closeSearch();
        QVERIFY(!root.showingSearch());
        // closeSearch() has to end both the root's panel flag and the model's own search, which
        // beginSearching() started separately.
        QVERIFY(!root.model().searchIsPresented());

        // The event is read back because the result needs the identifier the store knows it by.
        // Ferry is the only event seeded, so front() is that one.
        const StoreEvent stored = m_h->store.events(local(2025, 7, 2), local(2025, 7, 3)).front();
        EventSearchResult result;
        result.eventID = stored.eventIdentifier;
        result.title = stored.title.value_or(QString());
        result.start = stored.start;
        result.end = stored.end;
        result.calendarID = stored.calendarIdentifier;
        result.isEditable = true;
        root.showSearch();
        // One call closes the panel, moves to the event's own day on the Day surface and opens the
        // editor filled from the stored event.
        root.chooseSearchResult(result);
        QVERIFY(!root.showingSearch());
        QCOMPARE(root.surface(), DesktopSurface::day);
        QCOMPARE(root.selectedDayKey(), QStringLiteral("2025-07-02"));
        QCOMPARE(root.creation().editor(), QStringLiteral("event"));
        QCOMPARE(root.creation().eventTitle(), QStringLiteral("Ferry"));
        QVERIFY(!root.creation().showsKindSwitcher());
    }

    void monthGridCallbacks()
    {
        BrisvaneRootModel &root = make();
        root.story().previewCalendarLore(CalendarLoreTopic::month(6), {QPointF(1, 1)});
        // Makes sure there is a preview to drop, or the check after the change of surface would
        // prove nothing.
        QVERIFY(root.story().hoveredLoreTopic());
        root.openDayKey(QStringLiteral("2025-06-14"));
        QCOMPARE(root.surface(), DesktopSurface::day);
        QCOMPARE(root.selectedDayKey(), QStringLiteral("2025-06-14"));
        // A change of surface drops the hover preview.
        QVERIFY(!root.story().hoveredLoreTopic());

        root.addEventOnDayKey(QStringLiteral("2025-06-15"));
        m_h->settle();
        // The draft holds an instant, so it is turned into local time before comparing: a day key
        // alone gives nine in the morning, at +02:00 in June.
        QCOMPARE(CivilCalendar::current().toLocal(root.creation().addEventDraft()->startDate).toString(Qt::ISODate),
                 QStringLiteral("2025-06-15T09:00:00+02:00"));
        // The day takes no interaction while the new event's draft is open.
        QVERIFY(!root.isDayInteractionEnabled());
    }

    void theTitleOpensTheMonthsStory()
    {
        BrisvaneRootModel &root = make();
        root.openMonthStory();
        QCOMPARE(root.story().storyID(), CalendarLoreTopic::month(6).id());
        // The story is closed first, so that isOpen() below can only be true if the Year surface
        // had opened one.
        root.story().dismissCalendarLore();
        root.setSurface(DesktopSurface::year);
        // On the Year surface the title opens no story, so both the click and the hover must do
        // nothing.
        root.openMonthStory();
        root.hoverMonthStory(3, 3);
        QVERIFY(!root.story().isOpen());
        QVERIFY(!root.story().hoveredLoreTopic());
    }

    void chooserClosesBeforeCreating()
    {
        BrisvaneRootModel &root = make();
        root.toggleCreationChoices();
        QVERIFY(root.showingCreationChoices());
        root.chooseNewReminder();
        QVERIFY(!root.showingCreationChoices());
        // The chooser is gone at once, but the editor is looked at only after the queued work has
        // run.
        m_h->settle();
        QCOMPARE(root.creation().editor(), QStringLiteral("reminder"));
    }

    // One toolbar popover at a time, and search takes over from either.
    void toolbarPopoversTakeTurns()
    {
        BrisvaneRootModel &root = make();
        root.setShowingInvitations(true);
        root.toggleCreationChoices();
        QVERIFY(root.showingCreationChoices() && !root.showingInvitations());
        root.setShowingInvitations(true);
        QVERIFY(root.showingInvitations() && !root.showingCreationChoices());
        root.toggleCreationChoices();
        root.showSearch();
        QVERIFY(root.showingSearch() && !root.showingCreationChoices() && !root.showingInvitations());
        // Also when search was showing already.
        root.setShowingInvitations(true);
        QSignalSpy closed(&root, &BrisvaneRootModel::showingInvitationsChanged);
        root.showSearch();
        QVERIFY(root.showingSearch() && !root.showingInvitations());
        // The spy was made after the popover opened, so it counts the closing alone, which must be
        // signalled once.
        QCOMPARE(closed.count(), 1);
        // Closing one opens nothing else.
        root.toggleCreationChoices();
        root.toggleCreationChoices();
        QVERIFY(!root.showingCreationChoices() && !root.showingInvitations() && root.showingSearch());
    }

    void appearanceCyclesAndColoursTheWindow()
    {
        BrisvaneRootModel &root = make();
        QSignalSpy changed(&root, &BrisvaneRootModel::appearanceChanged);
        QCOMPARE(root.calendarAppearance(), QStringLiteral("system"));
        QVERIFY(!root.isDark());
        root.cycleAppearance();
        QCOMPARE(root.calendarAppearance(), QStringLiteral("light"));
        root.cycleAppearance();
        QCOMPARE(root.calendarAppearance(), QStringLiteral("dark"));
        QVERIFY(root.isDark());
        QCOMPARE(root.appearanceSymbol(), QStringLiteral("moon.fill"));
        root.cycleAppearance();
        QCOMPARE(root.calendarAppearance(), QStringLiteral("system"));
        // A lower bound: three steps were made, and further signals are allowed.
        QVERIFY(changed.count() >= 3);
        // Following the system again.
        m_h->effective.setSystemSchemeOverride(BrisvaneColorScheme::dark);
        // With "system" chosen, isDark() follows the effective scheme, so the override shows
        // without another cycle.
        QVERIFY(root.isDark());
    }

    void settingsPanelIsMadeOnce()
    {
        BrisvaneRootModel &root = make();
        root.openSettings();
        root.openSettings();
        // The second call shows the window the first one made.
        QCOMPARE(m_h->settingsWindowsMade, 1);
        QCOMPARE(m_h->settingsShows, 2);
    }

    void startUpWork()
    {
        // make() would grant access beforehand, and then the requests checked below could not be
        // told from the prepared state.
        m_h = std::make_unique<RootHarness>();
        BrisvaneRootModel &root = m_h->make();
        QVERIFY(!root.model().hasCalendarAccess());
        root.setScenePhase(ScenePhase::active);
        root.windowAppeared();
        m_h->settle();
        // Account: the weather gets the account store, which gets the bridge, then synchronises.
        QCOMPARE(m_h->weather->configured, 1);
        QCOMPARE(m_h->account->configured, 1);
        QCOMPARE(m_h->account->synchronizations, 1);
        QCOMPARE(m_h->account->read(), root.accountPreferences());
        // Application: access to events, then reminders, then the weather model (once more by
        // the weather loop of the active scene).
        QVERIFY(root.model().hasCalendarAccess());
        QVERIFY(root.model().hasReminderAccess());
        QCOMPARE(m_h->weather->starts, 2);
        QVERIFY(root.weatherLoop().isRunning());

        // The apply function writes the device's settings.
        CalendarPortablePreferences incoming = root.accountPreferences();
        incoming.weekStart = QStringLiteral("sunday");
        // A successful apply returns an empty or false result, and the new week start is then
        // found in the settings.
        QVERIFY(!m_h->account->apply(incoming));
        QCOMPARE(root.settings().weekStart(), QStringLiteral("sunday"));
    }

    void scenePhaseChanges()
    {
        BrisvaneRootModel &root = shown();
        const int synchronizations = m_h->account->synchronizations;
        root.setGregorianMousePressed(true);
        root.setGregorianKeyboardPressed(true);
        root.story().previewCalendarLore(CalendarLoreTopic::month(6), {QPointF(1, 1)});

        root.setScenePhase(ScenePhase::background);
        // Leaving the active phase releases both halves, whereas opening search releases only the
        // keyboard's.
        QVERIFY(!root.isGregorianPressed());
        QVERIFY(!root.story().hoveredLoreTopic());
        QVERIFY(!root.weatherLoop().isRunning());

        // No store change is posted for this event, so its arrival in the model comes from the
        // refresh on becoming active.
        QVERIFY(
            m_h->store
                .seedEvent(eventAt(QStringLiteral("home"), QStringLiteral("Swim"), local(2025, 6, 10, 7), local(2025, 6, 10, 8)))
                .ok());
        const int starts = m_h->weather->starts;
        root.setScenePhase(ScenePhase::active);
        m_h->settle();
        QCOMPARE(m_h->account->synchronizations, synchronizations + 1);
        // Coming back adds one start, against the two of the first start-up.
        QCOMPARE(m_h->weather->starts, starts + 1);
        QVERIFY(root.weatherLoop().isRunning());
        QCOMPARE(root.model().calendarEvents(QStringLiteral("2025-06-10")).size(), 1);
    }

    void theStoresChangeRefreshesEvents()
    {
        BrisvaneRootModel &root = shown();
        QVERIFY(
            m_h->store
                .seedEvent(eventAt(QStringLiteral("home"), QStringLiteral("Run"), local(2025, 6, 10, 7), local(2025, 6, 10, 8)))
                .ok());
        // Seeding alone does not reach the model: it keeps the events it has read until the store
        // posts a change.
        QCOMPARE(root.model().calendarEvents(QStringLiteral("2025-06-10")).size(), 0);
        m_h->store.postExternalChange();
        QTRY_COMPARE(root.model().calendarEvents(QStringLiteral("2025-06-10")).size(), 1);
    }

    void weatherLoopRefreshesAfterEachDelay()
    {
        BrisvaneRootModel &root = make();
        // Set before the loop starts, so that its first wait is already short.
        m_h->weather->delay = 0.02;
        root.setScenePhase(ScenePhase::active);
        root.windowAppeared();
        QTRY_VERIFY(m_h->weather->refreshes >= 3);
        // Leaving the active phase ends the wait without a last refresh.
        root.setScenePhase(ScenePhase::inactive);
        const int refreshes = m_h->weather->refreshes;
        // The event loop keeps running here, so a wait still pending could fire and be counted.
        QTest::qWait(80);
        QCOMPARE(m_h->weather->refreshes, refreshes);
    }

    void turningWeatherOnStartsTheModel()
    {
        BrisvaneRootModel &root = shown();
        const int starts = m_h->weather->starts;
        root.settings().setShowWeather(false);
        // Turning weather off starts nothing; only the step from off to on does.
        QCOMPARE(m_h->weather->starts, starts);
        root.settings().setShowWeather(true);
        QCOMPARE(m_h->weather->starts, starts + 1);
    }

    // Each change of a portable setting reaches the account store once; the Gregorian button
    // and the appearance are not portable.
    void portableSettingsChanges()
    {
        BrisvaneRootModel &root = shown();
        // Runs one change and returns how many notices it added at the account store. The queue is
        // settled before counting, because the notice comes later than the setter.
        auto changesAfter = [&](auto change) {
            const int before = m_h->account->changes;
            change();
            m_h->settle();
            return m_h->account->changes - before;
        };
        QCOMPARE(changesAfter([&] { root.settings().setWeekStart(QStringLiteral("sunday")); }), 1);
        QCOMPARE(changesAfter([&] { root.settings().setFullMoonHueRaw(QStringLiteral("silver")); }), 1);
        QCOMPARE(changesAfter([&] { root.settings().setIconAppearance(QStringLiteral("plain")); }), 1);
        QCOMPARE(changesAfter([&] { root.backgroundModel().setContrast(0.3); }), 1);
        // The preset has to differ from the selected one, or there would be no change to count.
        QCOMPARE(changesAfter([&] { root.yearCountModel().setSelectedID(YearCountModel::presets().at(1).id); }), 1);
        QCOMPARE(changesAfter([&] { root.settings().setShowGregorianButton(false); }), 0);
        QCOMPARE(changesAfter([&] { root.cycleAppearance(); }), 0);
        // An account's settings applied at once count as one change.
        CalendarPortablePreferences incoming = root.accountPreferences();
        incoming.weekStart = QStringLiteral("monday");
        incoming.showGregorianDates = true;
        incoming.fullMoonHue = QStringLiteral("golden");
        // The week start goes from "sunday" to "monday" and the hue from "silver" to "golden", yet
        // the account store hears of it once.
        QCOMPARE(changesAfter([&] { QVERIFY(!root.applyAccountPreferences(incoming)); }), 1);
    }

    // Until the window is first shown its settings are only read: no reaction runs, and the
    // first one compares with what the window then shows.
    void noReactionBeforeTheWindowIsShown()
    {
        BrisvaneRootModel &root = make();
        root.settings().setShowWeather(false);
        // In a shown window this off and on would add a weather start.
        root.settings().setShowWeather(true);
        root.settings().setWeekStart(QStringLiteral("sunday"));
        m_h->settle();
        QCOMPARE(m_h->weather->starts, 0);
        QCOMPARE(m_h->account->changes, 0);
        root.windowAppeared();
        m_h->settle();
        // Appearing takes the current settings as the baseline, so "sunday", set earlier, is not a
        // change. "monday", set afterwards, is the first.
        QCOMPARE(m_h->account->changes, 0);
        root.settings().setWeekStart(QStringLiteral("monday"));
        m_h->settle();
        QCOMPARE(m_h->account->changes, 1);
    }

    // A setting written in another window of the same store is seen here too.
    void twoWindowsShareTheStoredSettings()
    {
        BrisvaneRootModel &first = make();
        // Built from the same environment, so it shares the store but has a model of its own. As a
        // local it is destroyed before cleanup() drops the harness.
        BrisvaneRootModel second(m_h->environment());
        QVERIFY(&second.model() != &first.model());
        second.settings().setShowWeather(false);
        QVERIFY(!first.settings().showWeather());
        // The enumerator for the surface whose raw name is "Month", on which a new root opens.
        QCOMPARE(second.surface(), DesktopSurface::moon);
    }
};

// The test class is declared in this source file, so moc's output must be included after it;
// without that its meta-object would be undefined at link time.
QTEST_MAIN(WindowRootTest)
#include "tst_window_root.moc"
