/*
 * Checks what a topic gives without a story catalogue: its id, its accent colour and the values it
 * carries, along with the title shown for an event. Topics and events are passed through data
 * tables and compared with fixed results. The id tells topics apart, the accent depends on the
 * kind of topic and on the month or weekday within it, and the event title has one form with runes
 * and one without.
 */
#include "stories/CalendarLoreAccent.h"
#include "stories/CalendarLoreEventTitle.h"
#include "stories/CalendarLoreLookup.h"
#include "stories/CalendarLoreTopic.h"
#include "support/ProjectionFixtures.h"

#include <QTest>
#include <cmath>

using namespace brisvane;
using namespace brisvane::testing;

// Topics and events both travel through QTest columns as QVariant, which needs a metatype for
// each.
Q_DECLARE_METATYPE(brisvane::CalendarLoreTopic)
Q_DECLARE_METATYPE(brisvane::BrisvaneEvent)

class LoreTopicTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ids_data()
    {
        QTest::addColumn<CalendarLoreTopic>("topic");
        QTest::addColumn<QString>("id");
        QTest::newRow("month") << CalendarLoreTopic::month(7) << "month-7";
        // Weekday ids count from 0 at Monday, so Sunday is 6.
        QTest::newRow("monday") << CalendarLoreTopic::weekday(LunarWeekday::monday) << "weekday-0";
        QTest::newRow("sunday") << CalendarLoreTopic::weekday(LunarWeekday::sunday) << "weekday-6";
        QTest::newRow("event") << CalendarLoreTopic::event(makeEvent("full-2025-03-14", "lunar", "2025-03-14", "🌕"))
                               << "event-full-2025-03-14";
        QTest::newRow("article") << CalendarLoreTopic::article("freyja") << "article-freyja";
        // A story key starting with entity- takes the article's id, so both ways of naming Freyja
        // lead to one topic id. Other story keys keep the story- prefix, as in the next row.
        QTest::newRow("entity story") << CalendarLoreTopic::story("entity-freyja") << "article-freyja";
        QTest::newRow("other story") << CalendarLoreTopic::story("event-full-moon") << "story-event-full-moon";
    }

    void ids()
    {
        QFETCH(CalendarLoreTopic, topic);
        QFETCH(QString, id);
        QCOMPARE(topic.id(), id);
    }

    // The accent by kind of topic, as sRGB fractions; months outside 1 to 13 take the last
    // month row.
    void accents_data()
    {
        QTest::addColumn<CalendarLoreTopic>("topic");
        QTest::addColumn<double>("red");
        QTest::addColumn<double>("green");
        QTest::addColumn<double>("blue");
        // clang-format off
        QTest::newRow("month 1") << CalendarLoreTopic::month(1) << 0.32 << 0.17 << 0.10;
        // The month bands wrap round the year: 12 shares the colour of month 1, while 13 shares
        // that of 9 to 11.
        QTest::newRow("month 12") << CalendarLoreTopic::month(12) << 0.32 << 0.17 << 0.10;
        QTest::newRow("month 2") << CalendarLoreTopic::month(2) << 0.10 << 0.16 << 0.26;
        QTest::newRow("month 4") << CalendarLoreTopic::month(4) << 0.10 << 0.16 << 0.26;
        QTest::newRow("month 5") << CalendarLoreTopic::month(5) << 0.14 << 0.28 << 0.23;
        QTest::newRow("month 8") << CalendarLoreTopic::month(8) << 0.14 << 0.28 << 0.23;
        QTest::newRow("month 9") << CalendarLoreTopic::month(9) << 0.32 << 0.26 << 0.12;
        QTest::newRow("month 11") << CalendarLoreTopic::month(11) << 0.32 << 0.26 << 0.12;
        QTest::newRow("month 13") << CalendarLoreTopic::month(13) << 0.32 << 0.26 << 0.12;
        // 0 and 14 are no months, yet they must still give a colour and not fail.
        QTest::newRow("month 0") << CalendarLoreTopic::month(0) << 0.32 << 0.26 << 0.12;
        QTest::newRow("month 14") << CalendarLoreTopic::month(14) << 0.32 << 0.26 << 0.12;
        // Weekdays are grouped out of calendar order: Monday with Wednesday, Tuesday with
        // Thursday, Friday with Saturday, and Sunday alone.
        QTest::newRow("monday") << CalendarLoreTopic::weekday(LunarWeekday::monday) << 0.17 << 0.18 << 0.31;
        QTest::newRow("wednesday") << CalendarLoreTopic::weekday(LunarWeekday::wednesday) << 0.17 << 0.18 << 0.31;
        QTest::newRow("tuesday") << CalendarLoreTopic::weekday(LunarWeekday::tuesday) << 0.30 << 0.16 << 0.12;
        QTest::newRow("thursday") << CalendarLoreTopic::weekday(LunarWeekday::thursday) << 0.30 << 0.16 << 0.12;
        QTest::newRow("friday") << CalendarLoreTopic::weekday(LunarWeekday::friday) << 0.12 << 0.27 << 0.25;
        QTest::newRow("saturday") << CalendarLoreTopic::weekday(LunarWeekday::saturday) << 0.12 << 0.27 << 0.25;
        QTest::newRow("sunday") << CalendarLoreTopic::weekday(LunarWeekday::sunday) << 0.35 << 0.27 << 0.13;
        QTest::newRow("event") << CalendarLoreTopic::event(makeEvent("yule", "holy_day", "2025-12-21", "Jól", {"Jól"})) << 0.24 << 0.19 << 0.11;
        QTest::newRow("article") << CalendarLoreTopic::article("sol") << 0.13 << 0.23 << 0.25;
        // The key names Friday, but the colour is the one for stories, the same as for an article.
        // The kind of topic decides, not what its key refers to.
        QTest::newRow("story") << CalendarLoreTopic::story("weekday-friday") << 0.13 << 0.23 << 0.25;
        // clang-format on
    }

    void accents()
    {
        QFETCH(CalendarLoreTopic, topic);
        QFETCH(double, red);
        QFETCH(double, green);
        QFETCH(double, blue);
        const QColor accent = calendarLoreAccent(topic);
        QCOMPARE(accent.alphaF(), 1.0f);
        // QColor stores each channel as a 16-bit integer, so a value such as 0.32 comes back
        // slightly off and is compared within a thousandth. On failure the colour's name is
        // printed.
        QVERIFY2(std::abs(accent.redF() - red) < 1e-3 && std::abs(accent.greenF() - green) < 1e-3 &&
                     std::abs(accent.blueF() - blue) < 1e-3,
                 qPrintable(accent.name()));
    }

    void casesCarryTheirValues()
    {
        const auto weekday = CalendarLoreTopic::weekday(LunarWeekday::friday);
        QCOMPARE(weekday.kind(), CalendarLoreTopic::Kind::weekday);
        QCOMPARE(weekday.weekdayValue(), std::optional(LunarWeekday::friday));
        // The accessors that belong to other kinds must be empty, so a caller can test them
        // without asking for the kind first.
        QVERIFY(!weekday.monthNumber() && !weekday.eventValue());
        // The same text under two kinds makes two different topics.
        QVERIFY(CalendarLoreTopic::story("x") != CalendarLoreTopic::article("x"));
        QCOMPARE(EmptyCalendarLoreLookup().story(weekday), std::nullopt);
    }

    void eventTitles_data()
    {
        QTest::addColumn<BrisvaneEvent>("event");
        QTest::addColumn<QString>("withoutRunes");
        QTest::addColumn<QString>("withRunes");

        // The feast tag replaces the wording of the title: the tree and Jól stay, and the word
        // night goes. With runes on, the glyph from the rune field is added at the end.
        BrisvaneEvent feast = makeEvent("yule", "holy_day", "2025-12-21", "🌲 Jól night", {"Jól"});
        feast.rune = BrisvaneRune{"ᛃ", "jera", "", "", ""};
        QTest::newRow("feast") << feast << "🌲 Jól"
                               << "🌲 Jól ᛃ";
        // Taking the runes out also trims blanks and the newline from both ends. With runes on,
        // the title comes back exactly as it was given.
        QTest::newRow("runes at the start") << makeEvent("sky", "celestial", "2025-08-12", " ᛋᛟᛚ Sól rising\n") << "Sól rising"
                                            << " ᛋᛟᛚ Sól rising\n";
        // A title made of runes alone becomes empty, so callers have to allow for an empty title.
        QTest::newRow("only runes") << makeEvent("sky", "celestial", "2025-08-12", "ᛋᛟᛚ ᚱ") << ""
                                    << "ᛋᛟᛚ ᚱ";
        // Only the ends are trimmed. The blanks on both sides of the removed rune stay, which
        // leaves two in a row.
        QTest::newRow("runes between words") << makeEvent("sky", "celestial", "2025-08-12", "Sun ᛋ rise") << "Sun  rise"
                                             << "Sun ᛋ rise";
        // When a display title is set it is used in place of the title, and its runes are removed
        // in the same way.
        BrisvaneEvent shown = makeEvent("eq", "solar", "2025-03-20", "Equinox ᛞ");
        shown.displayTitle = QStringLiteral("ᛞ Spring Equinox");
        QTest::newRow("display title") << shown << "Spring Equinox"
                                       << "ᛞ Spring Equinox";
    }

    void eventTitles()
    {
        QFETCH(BrisvaneEvent, event);
        QFETCH(QString, withoutRunes);
        QFETCH(QString, withRunes);
        QCOMPARE(loreEventTitle(event, false), withoutRunes);
        QCOMPARE(loreEventTitle(event, true), withRunes);
    }
};

// QColor is a plain value type, so a core application is enough here.
QTEST_GUILESS_MAIN(LoreTopicTest)
#include "tst_lore_topic.moc"
