/*
 * Checks which pictures a topic leads to, against the catalogue built with the program. A topic
 * gives a story key, the key a story, and the gallery cycle picks the image that opens next. The
 * hero image previews that pick without using it up, which the tests follow over several openings.
 * The cycles are shared by all callers, so a test must reset them before counting on their order.
 */
#include "LoreFixture.h"
#include "stories/CalendarLoreArtwork.h"
#include "stories/CalendarLoreImage.h"
#include "support/ProjectionFixtures.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

// Lets a topic travel through a test data column and QFETCH; it has to stand outside any
// namespace.
Q_DECLARE_METATYPE(brisvane::CalendarLoreTopic)

// Friday artworks and hero pictures from the stories the build made.
class LoreArtworkTest : public QObject
{
    Q_OBJECT

    std::optional<CalendarLoreCatalogue> built = CalendarLoreCatalogue::load(QStringLiteral(BRISVANE_LORE_DIR));

private Q_SLOTS:
    // Decided by the story a topic leads to, so a related link to the Friday story counts;
    // without a catalogue no topic leads anywhere, and a catalogue that lacks the Friday story
    // still names its key.
    void fridayTopics_data()
    {
        QTest::addColumn<CalendarLoreTopic>("topic");
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<bool>("uses");
        const auto friday = CalendarLoreTopic::weekday(LunarWeekday::friday);
        QTest::newRow("friday") << friday << "built" << true;
        QTest::newRow("related link to friday") << CalendarLoreTopic::story(QStringLiteral("weekday-friday")) << "built" << true;
        QTest::newRow("freyja story") << CalendarLoreTopic::story(QStringLiteral("entity-freyja")) << "built" << true;
        QTest::newRow("freyja article") << CalendarLoreTopic::article(QStringLiteral("freyja")) << "built" << true;
        QTest::newRow("thursday") << CalendarLoreTopic::weekday(LunarWeekday::thursday) << "built" << false;
        QTest::newRow("saturday link") << CalendarLoreTopic::story(QStringLiteral("weekday-saturday")) << "built" << false;
        // The same topic differs by catalogue: with none there is no story key to follow and the
        // answer is false, while an empty one still lets the weekday name its key, so the next row
        // is true.
        QTest::newRow("friday without a catalogue") << friday << "none" << false;
        QTest::newRow("friday missing from the catalogue") << friday << "empty" << true;
    }

    void fridayTopics()
    {
        QFETCH(CalendarLoreTopic, topic);
        QFETCH(QString, catalogue);
        QFETCH(bool, uses);
        std::optional<CalendarLoreCatalogue> chosen;
        if (catalogue == QLatin1String("built"))
            chosen = built;
        else if (catalogue == QLatin1String("empty"))
            chosen = CalendarLoreCatalogue::fromData(loreCatalogueJson({}), QUrl::fromLocalFile(QStringLiteral("/lore"))).value();
        // Only "none" may leave the choice empty. If the built catalogue had failed to load, the
        // rows that expect false would otherwise pass for the wrong reason.
        QVERIFY(catalogue == QLatin1String("none") || chosen);
        QCOMPARE(calendarLoreUsesFreyjaArtwork(chosen, topic), uses);
    }

    void artworksLoadAndFallBackToTheirRawValue()
    {
        QVERIFY(built);
        for (auto artwork : allFreyjaArtworks) {
            QVERIFY(calendarLoreFreyjaImage(built, artwork));
            // The raw value is the fallback title, so a different text shows that the title came
            // from the catalogue.
            QVERIFY(calendarLoreFreyjaTitle(built, artwork) != rawValue(artwork));
        }
        // Without a catalogue the title falls back to the raw value, but an image has no fallback
        // and is empty.
        QCOMPARE(calendarLoreFreyjaTitle(std::nullopt, CalendarLoreFreyjaArtwork::fjord), QStringLiteral("friday-freyja-v1"));
        QCOMPARE(calendarLoreFreyjaImage(std::nullopt, CalendarLoreFreyjaArtwork::fjord), std::nullopt);
    }

    // The gallery draws under the story's key, whatever the topic that led to it; its first
    // draw is the picture the preview showed, opening after opening.
    void heroImageIsThePictureTheGalleryOpensOn_data()
    {
        QTest::addColumn<CalendarLoreTopic>("topic");
        QTest::addColumn<QString>("storyKey");
        QTest::newRow("month") << CalendarLoreTopic::month(1) << "month-1";
        QTest::newRow("weekday") << CalendarLoreTopic::weekday(LunarWeekday::thursday) << "weekday-thursday";
        QTest::newRow("feast") << CalendarLoreTopic::event(makeEvent("yule-2025", "holy_day", "2025-12-21", "Jól", {"Jól"}))
                               << "feast-Jól";
        // The article's name and the story's key differ: "sol" leads to "entity-sol", and the
        // cycle must run under the latter.
        QTest::newRow("sun") << CalendarLoreTopic::article(QStringLiteral("sol")) << "entity-sol";
        QTest::newRow("moon sign") << CalendarLoreTopic::story(QStringLiteral("event-full-moon")) << "event-full-moon";
    }

    void heroImageIsThePictureTheGalleryOpensOn()
    {
        QFETCH(CalendarLoreTopic, topic);
        QFETCH(QString, storyKey);
        QVERIFY(built);
        QCOMPARE(topic.storyKey(*built), storyKey);
        QCOMPARE(calendarLoreCycleKey(&*built, topic), storyKey);
        const auto *story = topic.record(*built);
        // With a single image each opening would show the same picture and the rotation would go
        // untested.
        QVERIFY(story && story->images.size() >= 2);
        // Earlier rows may have moved the shared cycles on, so each row starts them afresh.
        CalendarLoreGalleryCycles::resetForTesting(2);
        for (int opening = 0; opening < 8; ++opening) {
            const auto hero = calendarLoreHeroImage(built, topic);
            QVERIFY(hero);
            // Asking for the hero image twice must give the same picture: looking doesn't advance
            // the cycle, only next() below does.
            QCOMPARE(calendarLoreHeroImage(built, topic), hero);
            const auto opened = CalendarLoreGalleryCycles::next(storyKey, calendarLoreImageIDs(*story));
            QVERIFY(opened);
            // The id that next() returns is followed to its image and must be the picture
            // previewed before it. On the next round the preview has to have moved along with the
            // cycle.
            QCOMPARE(calendarLoreImage(calendarLoreImageURL(*built, *story, *opened)), hero);
        }
    }

    void topicsWithoutAStory()
    {
        QCOMPARE(calendarLoreHeroImage(built, CalendarLoreTopic::story(QStringLiteral("no-such-story"))), std::nullopt);
        // A topic that leads to no key rotates under its own id.
        QCOMPARE(calendarLoreCycleKey(&*built, CalendarLoreTopic::month(14)), QStringLiteral("month-14"));
        // With no catalogue to give a story key, the topic's own id is used, and that carries a
        // number, not the name as in "weekday-friday".
        QCOMPARE(calendarLoreCycleKey(nullptr, CalendarLoreTopic::weekday(LunarWeekday::friday)), QStringLiteral("weekday-4"));
    }
};

QTEST_GUILESS_MAIN(LoreArtworkTest)
#include "tst_lore_artwork.moc"
