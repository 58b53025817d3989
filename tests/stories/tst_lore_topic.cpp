#include "stories/CalendarLoreEventTitle.h"
#include "stories/CalendarLoreLookup.h"
#include "stories/CalendarLoreTopic.h"
#include "support/ProjectionFixtures.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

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
        QTest::newRow("monday") << CalendarLoreTopic::weekday(LunarWeekday::monday) << "weekday-0";
        QTest::newRow("sunday") << CalendarLoreTopic::weekday(LunarWeekday::sunday) << "weekday-6";
        QTest::newRow("event") << CalendarLoreTopic::event(makeEvent("full-2025-03-14", "lunar", "2025-03-14", "🌕")) << "event-full-2025-03-14";
        QTest::newRow("article") << CalendarLoreTopic::article("freyja") << "article-freyja";
        QTest::newRow("entity story") << CalendarLoreTopic::story("entity-freyja") << "article-freyja";
        QTest::newRow("other story") << CalendarLoreTopic::story("event-full-moon") << "story-event-full-moon";
    }

    void ids()
    {
        QFETCH(CalendarLoreTopic, topic);
        QFETCH(QString, id);
        QCOMPARE(topic.id(), id);
    }

    void casesCarryTheirValues()
    {
        const auto weekday = CalendarLoreTopic::weekday(LunarWeekday::friday);
        QCOMPARE(weekday.kind(), CalendarLoreTopic::Kind::weekday);
        QCOMPARE(weekday.weekdayValue(), std::optional(LunarWeekday::friday));
        QVERIFY(!weekday.monthNumber() && !weekday.eventValue());
        QVERIFY(CalendarLoreTopic::story("x") != CalendarLoreTopic::article("x"));
        QCOMPARE(EmptyCalendarLoreLookup().story(weekday), std::nullopt);
    }

    void eventTitles_data()
    {
        QTest::addColumn<BrisvaneEvent>("event");
        QTest::addColumn<QString>("withoutRunes");
        QTest::addColumn<QString>("withRunes");

        BrisvaneEvent feast = makeEvent("yule", "holy_day", "2025-12-21", "🌲 Jól night", {"Jól"});
        feast.rune = BrisvaneRune{"ᛃ", "jera", "", "", ""};
        QTest::newRow("feast") << feast << "🌲 Jól" << "🌲 Jól ᛃ";
        QTest::newRow("runes at the start") << makeEvent("sky", "celestial", "2025-08-12", " ᛋᛟᛚ Sól rising\n") << "Sól rising"
                                            << " ᛋᛟᛚ Sól rising\n";
        QTest::newRow("only runes") << makeEvent("sky", "celestial", "2025-08-12", "ᛋᛟᛚ ᚱ") << "" << "ᛋᛟᛚ ᚱ";
        QTest::newRow("runes between words") << makeEvent("sky", "celestial", "2025-08-12", "Sun ᛋ rise") << "Sun  rise"
                                             << "Sun ᛋ rise";
        BrisvaneEvent shown = makeEvent("eq", "solar", "2025-03-20", "Equinox ᛞ");
        shown.displayTitle = QStringLiteral("ᛞ Spring Equinox");
        QTest::newRow("display title") << shown << "Spring Equinox" << "ᛞ Spring Equinox";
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

QTEST_GUILESS_MAIN(LoreTopicTest)
#include "tst_lore_topic.moc"
