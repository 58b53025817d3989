/*
 * Tests the logic behind a menu that suggests earlier events while a title is typed, with no
 * widget involved. A title goes through previousevents::query, which gives the text to look up or
 * an empty string; PreviousEventMenu then holds the answer, the highlighted row, an error and the
 * dismissed title; detailLine words the second line of a suggestion. The dismissed title closes
 * the loop, since using a suggestion stores it and the next query compares against it. Slots
 * ending in _data feed the slot of the same name, and the other tests each start from a fresh
 * menu, so their order does not matter.
 */
#include "editor/PreviousEventMenu.h"

#include "core/DayKeys.h"

#include <QTest>

using namespace brisvane;

// Runs with LC_ALL=C.UTF-8; texts that follow the locale are read in en_GB.

namespace {

// What the menu reads of a found occurrence.
struct Found
{
    QString title;
    // Lets QCOMPARE compare the std::optional<Found> that suggestionForReturn gives back.
    bool operator==(const Found &) const = default;
};

// Titles count from 0, so a title tells which row it came from: found(3) gives "Yoga 0" to "Yoga
// 2".
std::vector<Found> found(int count)
{
    std::vector<Found> out;
    for (int i = 0; i < count; ++i)
        out.push_back({QStringLiteral("Yoga %1").arg(i)});
    return out;
}

const QLocale kBritish(QLocale::English, QLocale::UnitedKingdom);
// The expected detail lines name no date or hour, so just the distance from this start matters to
// them.
const Instant kStart = utc::instant(2025, 6, 10, 17);

} // namespace

class TestPreviousEventMenu : public QObject
{
    Q_OBJECT

private slots:
    void query_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("titleFocused");
        // A QString column cannot hold a missing value, so "-" stands in for it and query() turns
        // it into nullopt.
        QTest::addColumn<QString>("dismissed"); // "-" for none
        QTest::addColumn<QString>("expected");

        QTest::newRow("new event, typing") << "  Yoga \n"
                                           << true << true << "-"
                                           << "Yoga";
        // Trimming leaves an empty string, the same result as when no lookup is wanted.
        QTest::newRow("only spaces") << "   " << true << true << "-"
                                     << "";
        QTest::newRow("existing event") << "Yoga" << false << true << "-"
                                        << "";
        QTest::newRow("focus elsewhere") << "Yoga" << true << false << "-"
                                         << "";
        QTest::newRow("the dismissed title") << "Yoga class" << true << true << "Yoga class"
                                             << "";
        QTest::newRow("one letter changed") << "Yoga clas" << true << true << "Yoga class"
                                            << "Yoga clas";
        // The trailing space makes the typed text differ from the dismissed "Yoga class", so the
        // lookup goes ahead, and its text is trimmed all the same.
        QTest::newRow("dismissed title compared untrimmed") << "Yoga class " << true << true << "Yoga class"
                                                            << "Yoga class";
    }

    void query()
    {
        QFETCH(QString, title);
        QFETCH(bool, isNew);
        QFETCH(bool, titleFocused);
        QFETCH(QString, dismissed);
        QFETCH(QString, expected);
        const std::optional<QString> dismissedTitle = dismissed == "-" ? std::nullopt : std::optional(dismissed);
        QCOMPARE(previousevents::query(title, isNew, titleFocused, dismissedTitle), expected);
    }

    void arrowsMoveWithinTheShownRows()
    {
        PreviousEventMenu<Found> menu;
        QVERIFY(!menu.highlightNext(true)); // nothing to move through
        menu.setAnswer(found(12));
        QCOMPARE(menu.shownRows(), 8);
        // At the top row the move still returns true while the highlight stays at 0: the result
        // does not tell whether the row changed.
        QVERIFY(menu.highlightPrevious(true));
        QCOMPARE(menu.highlighted(), 0);
        // Ten steps down from 0 would reach 10, but the highlight stops at 7, the last of the 8
        // shown rows, although 12 suggestions are held.
        for (int i = 0; i < 10; ++i)
            QVERIFY(menu.highlightNext(true));
        QCOMPARE(menu.highlighted(), 7);
        QCOMPARE(menu.suggestions().size(), 12u); // the list is kept whole
        // With false passed, both moves are refused even though there are rows, and the highlight
        // stays at 7.
        QVERIFY(!menu.highlightNext(false));
        QVERIFY(!menu.highlightPrevious(false));
        QCOMPARE(menu.highlighted(), 7);
        for (int i = 0; i < 10; ++i)
            menu.highlightPrevious(true);
        QCOMPARE(menu.highlighted(), 0);

        // With fewer suggestions than the menu can show, the list itself sets the last row: five
        // steps down among 3 rows end at 2.
        menu.setAnswer(found(3));
        for (int i = 0; i < 5; ++i)
            menu.highlightNext(true);
        QCOMPARE(menu.highlighted(), 2);
        // A new lookup run starts the highlight over.
        menu.beginLookup();
        QCOMPARE(menu.highlighted(), 0);
        QVERIFY(menu.suggestions().empty());
    }

    void returnUsesTheHighlightedRowWithoutAModifierOnly()
    {
        PreviousEventMenu<Found> menu;
        QVERIFY(!menu.suggestionForReturn(true, false));
        menu.setAnswer(found(3));
        // A new answer has row 0 highlighted without an arrow key being pressed.
        QCOMPARE(menu.suggestionForReturn(true, false), std::optional(Found{QStringLiteral("Yoga 0")}));
        menu.highlightNext(true);
        QCOMPARE(menu.suggestionForReturn(true, false), std::optional(Found{QStringLiteral("Yoga 1")}));
        QVERIFY(!menu.suggestionForReturn(true, true)); // Ctrl+Return saves
        // A false first argument also yields no suggestion, although row 1 is still highlighted.
        QVERIFY(!menu.suggestionForReturn(false, false));
    }

    void usingASuggestionDismissesItsTitle()
    {
        PreviousEventMenu<Found> menu;
        menu.setAnswer(found(3));
        // One call both empties the list and remembers the title, so the text just filled in does
        // not bring the menu back.
        menu.suggestionUsed(QStringLiteral("Yoga 0"));
        QVERIFY(menu.suggestions().empty());
        QCOMPARE(menu.dismissedTitle(), std::optional(QStringLiteral("Yoga 0")));
        // Back in the title, unchanged: nothing to look up, so no menu.
        const QString q = previousevents::query(QStringLiteral("Yoga 0"), true, true, menu.dismissedTitle());
        QVERIFY(q.isEmpty());
        QVERIFY(!menu.isShown(q));
    }

    void failuresKeepTheirTexts()
    {
        PreviousEventMenu<Found> menu;
        menu.setLookupFailure(QStringLiteral("The calendar store is not available."));
        // A failed lookup gets the "Previous events: " prefix; the text given to suggestionFailed
        // below is kept as it is.
        QCOMPARE(menu.error(), std::optional(QStringLiteral("Previous events: The calendar store is not available.")));
        menu.beginLookup();
        QVERIFY(!menu.error());

        // A failed reuse leaves the list and the highlight as they were.
        menu.setAnswer(found(3));
        menu.highlightNext(true);
        menu.suggestionFailed(QStringLiteral("The event no longer exists."));
        QCOMPARE(menu.error(), std::optional(QStringLiteral("The event no longer exists.")));
        QCOMPARE(menu.suggestions().size(), 3u);
        QCOMPARE(menu.highlighted(), 1);
        // A failed use must not count as a dismissal, or the same title would no longer be looked
        // up.
        QVERIFY(!menu.dismissedTitle());
    }

    void detailLine_data()
    {
        QTest::addColumn<double>("minutes");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expected");

        QTest::newRow("hours and minutes") << 90.0 << "Home"
                                           << "Studio"
                                           << "1 hr, 30 mins · Home · Studio";
        // No minutes are left over, so their part is dropped, and an empty location takes its
        // separator with it.
        QTest::newRow("whole hours") << 120.0 << "Home"
                                     << ""
                                     << "2 hrs · Home";
        QTest::newRow("minutes only") << 45.0 << ""
                                      << "Studio"
                                      << "45 mins · Studio";
        // 45.5 minutes are 2730 seconds, that is 45 whole minutes; the remaining 30 seconds are
        // cut off, not rounded up.
        QTest::newRow("seconds dropped") << 45.5 << ""
                                         << ""
                                         << "45 mins";
        // Hours are the largest unit here: 1440 / 60 = 24, with no step up to days.
        QTest::newRow("a day") << 1440.0 << ""
                               << ""
                               << "24 hrs";
        // A negative length is held at zero and still written out, so the line does not begin with
        // the calendar.
        QTest::newRow("end before start") << -30.0 << "Home"
                                          << ""
                                          << "0 mins · Home";
    }

    void detailLine()
    {
        QFETCH(double, minutes);
        QFETCH(QString, calendar);
        QFETCH(QString, location);
        QFETCH(QString, expected);
        const Instant end = kStart + Seconds(minutes * 60);
        QCOMPARE(previousevents::detailLine(kStart, end, calendar, location, kBritish), expected);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPreviousEventMenu)
#include "tst_previous_event_menu.moc"
