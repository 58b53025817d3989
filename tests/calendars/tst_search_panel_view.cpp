// The event search panel over a model on an in-memory store (New York time), and its date line.
#include "ModelCoreFixture.h"
#include "support/TabWalk.h"
#include "support/ViewHarness.h"

#include "calendars/views/SearchPanelModel.h"
#include "calendars/views/SearchPanelTexts.h"
#include "core/BrisvaneAppearance.h"
#include "core/BrisvaneMoonMilestones.h"
#include "support/ModelTesters.h"

#include <QtQml/qqmlextensionplugin.h>

// When the QML module is linked in statically, nothing else refers to its plugin class; this
// import keeps it in the program, so that the engine can find the panel's types.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

// Lets a result travel inside a QVariant, as the tests need when they read a signal's argument
// back from a QSignalSpy with value<EventSearchResult>().
Q_DECLARE_METATYPE(brisvane::EventSearchResult)

namespace {

// A full moon on Wednesday 11 June 2025, the next new moon on 25 June.
BrisvaneProjection juneSky()
{
    // The moon days run from 27 May to 24 July, so each day the date line tests ask about (10, 11
    // and 17 June) lies inside the projection, with the 25 June new moon still ahead of it.
    return ProjectionBuilder()
        .centerDate(QStringLiteral("2025-06-10"))
        .newMoon(QStringLiteral("2025-05-27"), 6, QStringLiteral("Moon 6"))
        .fullMoon(QStringLiteral("2025-06-11"), 6, QStringLiteral("Moon 6"))
        .newMoon(QStringLiteral("2025-06-25"), 7, QStringLiteral("Moon 7"))
        .moonDays(QStringLiteral("2025-05-27"), QStringLiteral("2025-07-24"))
        .build();
}

// Just the start and the all-day flag vary; the end is half an hour after the start even for an
// all-day result.
EventSearchResult resultAt(Instant start, bool allDay = false)
{
    EventSearchResult r;
    r.eventID = QStringLiteral("e");
    r.title = QStringLiteral("Late call");
    r.start = start;
    r.end = start + Seconds(1800);
    r.allDay = allDay;
    return r;
}

} // namespace

// Each test gets a fresh harness from init(), seeds the in-memory store or changes its access,
// then calls show() to build the model, the panel model and the view in that order. Most checks go
// through the view's items by object name, while the panel model tells when a search has ended.
class SearchPanelViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CoreHarness> m_h;
    // Is given the address of the model inside m_h, so it has to go before m_h does.
    std::unique_ptr<SearchPanelModel> m_search;
    // Its QML has m_search as a property, so it has to go before m_search. Being declared last, it
    // is also destroyed first if cleanup() has not reset it.
    std::unique_ptr<ViewHarness> m_view;
    // Identifier of the store's default calendar, the writable one; read anew in init() for each
    // test.
    QString m_home;

    // Seeding and access changes come before this call, since it makes the model. A failed QVERIFY
    // in here returns from show() alone, not from the test that called it.
    void show(const QString &keptQuery = {})
    {
        m_h->make();
        // Set before the panel model is attached, so the panel opens on a query the model already
        // holds, as when it is opened a second time.
        if (!keptQuery.isEmpty())
            m_h->model().setSearchQuery(keptQuery);
        m_search = std::make_unique<SearchPanelModel>();
        testModelsOf(m_search.get());
        m_search->setModel(&m_h->model());
        const Instant now = m_h->now;
        // The time is captured by value and stands still, so what depends on the present moment
        // does not change while a test runs.
        m_search->setClock([now] { return now; });
        m_view = std::make_unique<ViewHarness>();
        // The same 470 by 580 is assumed by theGroundHidesWhatLiesBehind(), both for its bands and
        // for the rectangle it samples.
        QVERIFY(m_view->load(QStringLiteral("EventSearchPanel.qml"),
                             {{QStringLiteral("search"), QVariant::fromValue(m_search.get())}}, QSize(470, 580)));
    }

    // Replaces the whole text by keystrokes: select all, delete, type. Without the selection the
    // new text would be mixed into the old. It does not press Return, so a range field still needs
    // that key afterwards.
    void typeInto(const QString &field, const QString &text)
    {
        m_view->item(field)->forceActiveFocus();
        m_view->key(Qt::Key_A, Qt::ControlModifier);
        m_view->key(Qt::Key_Backspace);
        m_view->type(text);
    }

    // Two events found by the kept query "review", their rows shown.
    void showTwoReviews()
    {
        // The dates set the row order the tests rely on: the draft of 1 June is row 0, the notes
        // of 2 June are row 1.
        m_h->memory.seedEvent(eventAt(m_home, QStringLiteral("Review draft"), local(2025, 6, 1, 10), local(2025, 6, 1, 11)));
        m_h->memory.seedEvent(eventAt(m_home, QStringLiteral("Review notes"), local(2025, 6, 2, 10), local(2025, 6, 2, 11)));
        show(QStringLiteral("review"));
        // The search is waited for first, because resultRow() reads the model's results by index
        // and needs them to be there; the rows in the list may follow a little later.
        QTRY_VERIFY(!m_search->isSearching());
        QTRY_VERIFY(resultRow(0) && resultRow(1));
    }

    // Finds a row by the object name built from its result's id, with null taken as a row not
    // built yet. The index must be within the model's current results. Look the row up again after
    // a new search instead of keeping the pointer.
    QQuickItem *resultRow(int index)
    {
        return m_view->item(QStringLiteral("result-") + m_h->model().searchResults().at(index).id());
    }

private Q_SLOTS:
    void init()
    {
        // QtTest calls init() before each test function and each data row, so no events, access
        // state or query carry over. The model itself is not made until show().
        m_h = std::make_unique<CoreHarness>();
        m_h->grantAll();
        m_home = m_h->memory.defaultCalendarForNewEvents()->calendarIdentifier;
        // A second calendar that refuses changes, so that a row with the lock can be compared with
        // one from the writable default calendar.
        StoreCalendar holidays = calendarNamed(QStringLiteral("holidays"), QStringLiteral("Holidays"));
        holidays.allowsContentModifications = false;
        m_h->memory.putCalendar(holidays);
    }

    void cleanup()
    {
        // Users go before what they use: the view shows the panel model, and the panel model
        // points at the harness's model.
        m_view.reset();
        m_search.reset();
        m_h.reset();
    }

    // The day line names the result's own civil date, also late in the evening west of UTC.
    void resultDateTitle_data()
    {
        QTest::addColumn<Instant>("start");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<bool>("gregorian");
        QTest::addColumn<QString>("relation");
        QTest::addColumn<int>("civilDay"); // of June 2025
        QTest::addColumn<QString>("time");
        const QTimeZone ny("America/New_York");
        // The instant is dereferenced unchecked, which holds for the June times used here: New
        // York's clocks do not change in that month.
        auto at = [&](int day, int hour, int minute) {
            return *CivilCalendar(ny).instant(CivilDate{2025, 6, day}, hour, minute);
        };
        // 23:30 on Tuesday 10 June is already Wednesday 11 June, the full moon, in UTC.
        // clang-format off
        QTest::newRow("evening before the full moon") << at(10, 23, 30) << false << false << QStringLiteral("Same week as Full Moon") << 10 << "11:30 PM";
        // 9:00 in New York is 13:00 UTC, the same day in both, so this row is about the added date
        // and not about the day shift.
        QTest::newRow("on the full moon, with the date") << at(11, 9, 0) << false << true << QStringLiteral("Full Moon") << 11 << "9:00 AM";
        // Local midnight is 04:00 UTC on the same day. The empty time is never compared, because
        // the test appends no time for an all-day result.
        QTest::newRow("all day") << at(11, 0, 0) << true << false << QStringLiteral("Full Moon") << 11 << "";
        // With weeks from Monday, 17 June lies in 16 to 22 June and the new moon of 25 June in 23
        // to 29 June, hence the week before. 20:00 in New York is also midnight UTC on the 18th,
        // so a title taken from the UTC day would name Wednesday.
        QTest::newRow("week before the next") << at(17, 20, 0) << false << false << QStringLiteral("Week before New Moon") << 17 << "8:00 PM";
        // clang-format on
    }

    void resultDateTitle()
    {
        QFETCH(Instant, start);
        QFETCH(bool, allDay);
        QFETCH(bool, gregorian);
        QFETCH(QString, relation);
        QFETCH(int, civilDay);
        QFETCH(QString, time);
        // United States English gives the twelve-hour times the rows expect, such as 11:30 PM.
        const QLocale locale(QLocale::English, QLocale::UnitedStates);
        const CivilCalendar calendar(QTimeZone("America/New_York"), locale);
        // The expected civil day is stood for by an instant of that day in UTC, and the weekday is
        // taken from it. For the first row that is 10 June, although the event itself starts at
        // 03:30 UTC on 11 June.
        const Instant day = utc::instant(2025, 6, civilDay);
        QStringList parts{BrisvaneDayIdentity{lunarWeekday::forDate(day), std::nullopt, std::nullopt}.accessibilityTitle(),
                          relation};
        // The date is written with a UTC calendar to match that instant; a calendar west of UTC
        // could render it as the day before.
        if (gregorian)
            parts << gregorianDateText(day, CivilCalendar(QTimeZone::utc(), locale));
        // For the second row this joins the weekday, "Full Moon" and the date with commas, and the
        // time then follows a middle dot: " · 9:00 AM".
        QString expected = parts.join(QStringLiteral(", "));
        if (!allDay)
            expected += QStringLiteral(" \u00B7 ") + time;
        // The qualification is needed: inside the class, the plain name finds this test slot and
        // hides the free function under test.
        QCOMPARE(brisvane::resultDateTitle(resultAt(start, allDay), juneSky(), LunarWeekStart::monday, calendar, gregorian),
                 expected);
    }

    void withoutAProjectionOnlyTheWeekday()
    {
        const CivilCalendar calendar(QTimeZone("America/New_York"), QLocale::c());
        // Already Wednesday 03:30 in UTC, so the expected Tuesday name also proves that the day
        // comes from the calendar's own zone.
        const Instant tuesdayEvening = *calendar.instant(CivilDate{2025, 6, 10}, 23, 30);
        // The date is asked for with the last argument, yet without a projection neither a moon
        // relation nor a date appears. The C locale writes the time as 23:30.
        QCOMPARE(brisvane::resultDateTitle(resultAt(tuesdayEvening), std::nullopt, LunarWeekStart::monday, calendar, true),
                 QStringLiteral("Týsdagr \u00B7 23:30"));
    }

    void statusTexts()
    {
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{searchCountText(0), searchCountText(1), searchCountText(12)}),
                 (QStringList{"0 events", "1 event", "12 events"}));
        QCOMPARE(searchProgressText(2, 5), QStringLiteral("2/5"));
        QCOMPARE(searchProgressAccessibleName(2, 5), QStringLiteral("Searched 2 of 5 date ranges"));
    }

    void findsEventsAndShowsTheirRows()
    {
        m_h->memory.seedEvent(eventAt(m_home, QStringLiteral("Review draft"), local(2025, 6, 1, 10), local(2025, 6, 1, 11)));
        // All day from midnight on 20 June to midnight on 21 June, which makes it one day long.
        StoreEvent holiday =
            eventAt(QStringLiteral("holidays"), QStringLiteral("Review day"), local(2025, 6, 20), local(2025, 6, 21), true);
        holiday.location = QStringLiteral("Town hall");
        m_h->memory.seedEvent(holiday);
        // Lies within the searched range but does not match the query, so the later count of 2
        // shows that the text filters.
        m_h->memory.seedEvent(eventAt(m_home, QStringLiteral("Dentist"), local(2025, 6, 3, 8), local(2025, 6, 3, 9)));
        show();

        // Shown with an empty query: the hint, and the query field has the focus.
        QCOMPARE(m_view->text(QStringLiteral("heading")), QStringLiteral("Search results"));
        QVERIFY(m_view->shows(QStringLiteral("hintText")));
        QCOMPARE(m_view->text(QStringLiteral("hintText")), QStringLiteral("Find events in your visible calendars."));
        QVERIFY(m_view->item(QStringLiteral("queryField"))->hasActiveFocus());
        QCOMPARE(m_view->item(QStringLiteral("queryField"))->property("placeholderText").toString(),
                 QStringLiteral("Search calendar events"));
        QVERIFY(m_h->model().searchIsPresented());

        // Typed without a click first, which works because the panel has put the focus in the
        // query field.
        m_view->type(QStringLiteral("review"));
        QCOMPARE(m_h->model().searchQuery(), QStringLiteral("review"));
        QVERIFY(m_view->shows(QStringLiteral("statusLine")));
        // These checks come before any wait, while the search has yet to report a page: 0 of 5
        // done and nothing found.
        QCOMPARE(m_view->text(QStringLiteral("countText")), QStringLiteral("0 events"));
        QVERIFY(m_view->shows(QStringLiteral("progressText")));
        QCOMPARE(m_view->text(QStringLiteral("progressText")), QStringLiteral("0/5"));
        // A count of 0 is not yet an answer while the search is running, so the text for no
        // matches must stay hidden until it ends.
        QVERIFY(!m_view->shows(QStringLiteral("noMatchesText")));

        QTRY_VERIFY(!m_search->isSearching());
        QCOMPARE(m_view->text(QStringLiteral("countText")), QStringLiteral("2 events"));
        QVERIFY(!m_view->shows(QStringLiteral("progressText")));
        QTRY_VERIFY(resultRow(0) && resultRow(1));
        QCOMPARE(m_view->text(QStringLiteral("title"), resultRow(0)), QStringLiteral("Review draft"));
        // The C locale, as on a machine without a language set: hours and minutes only.
        const QString dateLine = m_view->text(QStringLiteral("dateLine"), resultRow(0));
        // Just the end of the line is compared, so the test does not depend on the day wording
        // before the time.
        QVERIFY2(dateLine.endsWith(QStringLiteral(" \u00B7 10:00")), qPrintable(dateLine));
        QCOMPARE(m_view->text(QStringLiteral("calendarLine"), resultRow(0)), QStringLiteral("Calendar"));
        QVERIFY(!m_view->shows(QStringLiteral("lock"), resultRow(0)));
        // All day: no time; a location joins the calendar line; a read-only calendar's lock.
        QVERIFY(!m_view->text(QStringLiteral("dateLine"), resultRow(1)).contains(QStringLiteral(" \u00B7 ")));
        QCOMPARE(m_view->text(QStringLiteral("calendarLine"), resultRow(1)), QStringLiteral("Holidays \u00B7 Town hall"));
        QVERIFY(m_view->shows(QStringLiteral("lock"), resultRow(1)));
        // The first occurrence not yet ended comes to the top.
        QCOMPARE(m_search->scrollTarget(), 1);

        // The spy must exist before the click, as it records nothing emitted earlier.
        QSignalSpy chosen(m_search.get(), &SearchPanelModel::resultSelected);
        m_view->click(resultRow(1));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).value<EventSearchResult>().title, QStringLiteral("Review day"));

        typeInto(QStringLiteral("queryField"), QStringLiteral("nothing like it"));
        QTRY_VERIFY(!m_search->isSearching());
        QVERIFY(m_view->shows(QStringLiteral("noMatchesText")));
        QCOMPARE(m_view->text(QStringLiteral("noMatchesText")), QStringLiteral("No matching events between these dates."));
    }

    // Opened again with the kept query: it is selected, so typing starts a new one.
    void typingReplacesTheKeptQuery()
    {
        show(QStringLiteral("Dentist"));
        QQuickItem *field = m_view->item(QStringLiteral("queryField"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("Dentist"));
        QVERIFY(field->hasActiveFocus());
        m_view->type(QStringLiteral("Choir"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("Choir"));
        QCOMPARE(m_h->model().searchQuery(), QStringLiteral("Choir"));
        // Waits out the search that typing began, so that cleanup() does not take the models away
        // in the middle of it. Other tests end the same way.
        QTRY_VERIFY(!m_search->isSearching());
    }

    // Down and Up from the query field move a highlight over the results; Return opens it.
    void theKeyboardReachesTheResults()
    {
        // A failed check in the helper returns from the helper alone, so the test has to ask
        // whether it failed before it uses the rows.
        showTwoReviews();
        if (QTest::currentTestFailed())
            return;
        // Uses the row without a null check, so both rows must have been waited for beforehand.
        auto highlighted = [this](int row) { return resultRow(row)->property("isHighlighted").toBool(); };
        QVERIFY(!highlighted(0) && !highlighted(1));

        QSignalSpy chosen(m_search.get(), &SearchPanelModel::resultSelected);
        m_view->key(Qt::Key_Down);
        QVERIFY(highlighted(0) && !highlighted(1));
        m_view->key(Qt::Key_Down);
        QVERIFY(!highlighted(0) && highlighted(1));
        // The last result stays highlighted; Up moves back, and once more to the field.
        m_view->key(Qt::Key_Down);
        QVERIFY(highlighted(1));
        m_view->key(Qt::Key_Up);
        // From row 1 the first Up goes to row 0 and the second leaves the list, so no row is
        // highlighted and the field has the focus.
        m_view->key(Qt::Key_Up);
        QVERIFY(!highlighted(0) && !highlighted(1));
        QVERIFY(m_view->item(QStringLiteral("queryField"))->hasActiveFocus());

        m_view->key(Qt::Key_Down);
        m_view->key(Qt::Key_Down);
        m_view->key(Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        const auto opened = chosen.at(0).at(0).value<EventSearchResult>();
        QCOMPARE(opened.id(), m_h->model().searchResults().at(1).id());
        QCOMPARE(opened.title, QStringLiteral("Review notes"));
        // Editing the query drops the highlight: Return searches again and opens nothing.
        m_view->key(Qt::Key_End);
        // End has put the cursor behind the kept text, so the x is appended and Backspace restores
        // "review" exactly. The query and results end up the same, yet the edit alone must drop
        // the highlight.
        m_view->type(QStringLiteral("x"));
        m_view->key(Qt::Key_Backspace);
        QCOMPARE(m_h->model().searchQuery(), QStringLiteral("review"));
        QTRY_VERIFY(!m_search->isSearching());
        QTRY_VERIFY(resultRow(0) && resultRow(1));
        QVERIFY(!highlighted(0) && !highlighted(1));
        m_view->key(Qt::Key_Return);
        // Still the one selection from before: this Return opened nothing.
        QCOMPARE(chosen.size(), 1);
        QTRY_VERIFY(!m_search->isSearching());

        // A click on the same row opens the same result.
        QTRY_VERIFY(resultRow(1));
        m_view->click(resultRow(1));
        QCOMPARE(chosen.size(), 2);
        // The searches have run again since, so this compares ids and relies on the same event
        // getting the same id each time.
        QCOMPARE(chosen.at(1).at(0).value<EventSearchResult>().id(), opened.id());
        QTRY_VERIFY(!m_search->isSearching());
    }

    // Tab goes from the query field through the range, the year buttons and the results to
    // the close button and round to the field, Backtab the other way; each control it reaches
    // shows the focus ring around it. Focus placed by the panel or a click shows none.
    void tabWalksThePanelWithARing()
    {
        showTwoReviews();
        if (QTest::currentTestFailed())
            return;
        QQuickItem *ring = m_view->item(QStringLiteral("keyboardFocusRing"));
        QVERIFY(ring);
        m_view->settle();
        QVERIFY(m_view->item(QStringLiteral("queryField"))->hasActiveFocus());
        QVERIFY(!ring->isVisible());

        // Where the one focus ring is, by the rule every Tab walk checks.
        const auto ringed = [&]() -> QString {
            m_view->settle();
            QQuickItem *control = nullptr;
            // A fault is returned as text in angle brackets instead of ending the walk, so a
            // failed comparison shows at which stop the ring was wrong. Without a fault, the
            // control is expected to be set.
            if (const QString fault = focusRingFault(m_view->window(), &control); !fault.isEmpty())
                return QLatin1Char('<') + fault + QLatin1Char('>');
            return control->objectName();
        };
        // The eight stops of one full round. The walk starts in the query field, so that field
        // comes last, and the rows' names are read now because they hold the results' ids.
        const QStringList expected{QStringLiteral("fromField"),   QStringLiteral("throughField"), QStringLiteral("earlierButton"),
                                   QStringLiteral("laterButton"), resultRow(0)->objectName(),     resultRow(1)->objectName(),
                                   QStringLiteral("closeButton"), QStringLiteral("queryField")};
        QStringList visited;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            m_view->key(Qt::Key_Tab);
            visited << ringed();
        }
        QCOMPARE(visited, expected);
        m_view->key(Qt::Key_Backtab);
        QCOMPARE(ringed(), QStringLiteral("closeButton"));
        m_view->key(Qt::Key_Backtab);
        QCOMPARE(ringed(), resultRow(1)->objectName());

        // Begins with the ring on row 1, so this shows that a click moves the focus and also takes
        // away a ring already showing.
        m_view->click(m_view->item(QStringLiteral("throughField")));
        QVERIFY(m_view->item(QStringLiteral("throughField"))->hasActiveFocus());
        m_view->settle();
        QVERIFY(!ring->isVisible());
        QTRY_VERIFY(!m_search->isSearching());
    }

    // Nothing behind the panel reads through its ground, in light as in dark: over black and
    // white bands, the margin round its content keeps the window's colour.
    void theGroundHidesWhatLiesBehind_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void theGroundHidesWhatLiesBehind()
    {
        QFETCH(bool, dark);
        show();
        m_search->setDark(dark);
        QQmlEngine engine;
        QQmlComponent bands(&engine);
        // Sixty bands of 10 pixels make 600, enough to cover the panel's height of 580. Both black
        // and white are used so that one of them differs strongly from the ground in either
        // scheme.
        bands.setData(
            "import QtQuick\n"
            "Column { Repeater { model: 60; Rectangle { width: 470; height: 10; color: index % 2 ? \"black\" : \"white\" } } }",
            QUrl());
        // create() hands the object to the caller, and setParentItem() below sets the visual
        // parent without taking ownership. Declared after the engine, the item is destroyed before
        // it.
        std::unique_ptr<QQuickItem> behind(qobject_cast<QQuickItem *>(bands.create()));
        QVERIFY2(behind, qPrintable(bands.errorString()));
        behind->setParentItem(m_view->window().contentItem());
        // Below its siblings in the window's content item, so the bands are painted before the
        // panel.
        behind->setZ(-1);
        m_view->settle();

        const QImage shot = m_view->window().grabWindow().convertToFormat(QImage::Format_RGB32);
        // The loop uses scene coordinates as pixel positions, which is right at a ratio of 1 and
        // would miss the margin at any other.
        QCOMPARE(shot.devicePixelRatio(), 1.0);
        const QColor ground = calendarTheme::background(dark ? BrisvaneColorScheme::dark : BrisvaneColorScheme::light);
        const QRect panel = m_view->item(QStringLiteral("glass"))->mapRectToScene(QRectF(0, 0, 470, 580)).toAlignedRect();
        // The 18 pixels inside the edge hold nothing but the ground; the rounded corners are
        // left out.
        int worst = 0;
        QColor seen = ground;
        // The outermost two pixels on each side are skipped. For a panel at 0,0 the bottom is 579
        // and the right 469, so y runs from 2 to 577 and x from 2 to 467.
        for (int y = panel.top() + 2; y < panel.bottom() - 1; ++y)
            for (int x = panel.left() + 2; x < panel.right() - 1; ++x) {
                const bool margin =
                    x < panel.left() + 16 || x > panel.right() - 16 || y < panel.top() + 16 || y > panel.bottom() - 16;
                // Squares of 26 pixels at the four corners; at the top left, x and y both from 0
                // to 25.
                const bool corner =
                    (x < panel.left() + 26 || x > panel.right() - 26) && (y < panel.top() + 26 || y > panel.bottom() - 26);
                if (!margin || corner)
                    continue;
                const QColor c = shot.pixelColor(x, y);
                // The largest difference in any one channel: 250, 250, 250 against 248, 251, 250
                // gives 2.
                const int distance = std::max(
                    {std::abs(c.red() - ground.red()), std::abs(c.green() - ground.green()), std::abs(c.blue() - ground.blue())});
                if (distance > worst) {
                    worst = distance;
                    seen = c;
                }
            }
        // Two levels are allowed for rounding. A ground of 250 that let 2 percent of a black band
        // through would read 245, a distance of 5, and fail.
        QVERIFY2(worst <= 2, qPrintable(QStringLiteral("%1 on a ground of %2").arg(seen.name(), ground.name())));
    }

    void theRangeCanBeInvertedAndWidened()
    {
        show();
        QCOMPARE(m_view->text(QStringLiteral("fromField")), QStringLiteral("2023-06-10"));
        QCOMPARE(m_view->text(QStringLiteral("throughField")), QStringLiteral("2027-06-10"));
        // With a query set, the status line and the results would be in use, so their absence
        // below is due to the inverted range.
        m_search->setQuery(QStringLiteral("review"));

        // One day before the start of 2023-06-10, the smallest inversion. Return then commits the
        // field.
        typeInto(QStringLiteral("throughField"), QStringLiteral("2023-06-09"));
        m_view->key(Qt::Key_Return);
        QVERIFY(m_view->shows(QStringLiteral("errorText")));
        QCOMPARE(m_view->text(QStringLiteral("errorText")), QStringLiteral("Choose an end date on or after the start date."));
        QVERIFY(!m_view->shows(QStringLiteral("statusLine")));
        QVERIFY(!m_view->shows(QStringLiteral("resultList")));
        // The time of day is kept; only the day moved.
        QCOMPARE(m_h->model().searchEnd(), local(2023, 6, 9, 12));

        // Not a day: the field shows the kept one again.
        typeInto(QStringLiteral("throughField"), QStringLiteral("2027-02-30"));
        // February 2027 has 28 days, so the text is refused and the field returns to the last
        // accepted day, even though that day leaves the range inverted.
        m_view->key(Qt::Key_Return);
        QCOMPARE(m_view->text(QStringLiteral("throughField")), QStringLiteral("2023-06-09"));

        typeInto(QStringLiteral("throughField"), QStringLiteral("2027-06-10"));
        m_view->key(Qt::Key_Return);
        QVERIFY(!m_view->shows(QStringLiteral("errorText")));
        m_view->click(m_view->item(QStringLiteral("earlierButton")));
        QCOMPARE(m_view->text(QStringLiteral("fromField")), QStringLiteral("2019-06-10"));
        // Now eight years, from 2019 to 2027, in 9 pages, as the first four years took 5. Four
        // more years at the other end make 13.
        QCOMPARE(m_h->model().searchPageCount(), 9);
        m_view->click(m_view->item(QStringLiteral("laterButton")));
        QCOMPARE(m_view->text(QStringLiteral("throughField")), QStringLiteral("2031-06-10"));
        QCOMPARE(m_h->model().searchPageCount(), 13);
        QTRY_VERIFY(!m_search->isSearching());
    }

    void escapeClosesAndAccessIsAskedFor()
    {
        // Takes back, for events, the access that init() granted, and does so before show() so
        // that the panel opens unconnected.
        m_h->memory.setAuthorizationStatus(EntityType::event, AuthorizationStatus::notDetermined);
        // Prepares the refusal: the request is answered with no, and the status becomes denied.
        m_h->memory.setAccessAnswer(EntityType::event, AccessAnswer{false, std::nullopt}, AuthorizationStatus::denied);
        show();
        QCOMPARE(m_view->text(QStringLiteral("authorizationLabel")), QStringLiteral("Calendars on this computer not connected"));
        QCOMPARE(m_view->text(QStringLiteral("connectButton")), QStringLiteral("Connect calendars on this computer"));
        QVERIFY(!m_view->shows(QStringLiteral("hintText")));

        // A refused request leaves the prompt, with the new state.
        m_view->click(m_view->item(QStringLiteral("connectButton")));
        // Waited for, since the answer to the request need not be there as soon as the click
        // returns.
        QTRY_COMPARE(m_view->text(QStringLiteral("authorizationLabel")),
                     QStringLiteral("Access to calendars on this computer denied"));
        QVERIFY(m_view->shows(QStringLiteral("connectButton")));

        QSignalSpy closed(m_search.get(), &SearchPanelModel::closeRequested);
        m_view->key(Qt::Key_Escape);
        QCOMPARE(closed.size(), 1);
        // The signal just asks for closing and the panel stays up in this test, so the button can
        // still be clicked after Escape and adds a second request.
        m_view->click(m_view->item(QStringLiteral("closeButton")));
        QCOMPARE(closed.size(), 2);
    }
};

// The moc output is included after this because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(SearchPanelViewTest)
#include "tst_search_panel_view.moc"
