#include "stories/CalendarLoreArtwork.h"
#include "stories/CalendarLoreImage.h"

#include <QTest>

using namespace brisvane;

// Friday artworks and hero pictures from the stories the build made.
class LoreArtworkTest : public QObject
{
    Q_OBJECT

    std::optional<CalendarLoreCatalogue> built = CalendarLoreCatalogue::load(QStringLiteral(BRISVANE_LORE_DIR));

private Q_SLOTS:
    void fridayTopics()
    {
        QVERIFY(calendarLoreUsesFreyjaArtwork(CalendarLoreTopic::weekday(LunarWeekday::friday)));
        QVERIFY(calendarLoreUsesFreyjaArtwork(CalendarLoreTopic::story(QStringLiteral("entity-freyja"))));
        QVERIFY(calendarLoreUsesFreyjaArtwork(CalendarLoreTopic::article(QStringLiteral("freyja"))));
        QVERIFY(!calendarLoreUsesFreyjaArtwork(CalendarLoreTopic::weekday(LunarWeekday::thursday)));
    }

    void artworksLoadAndFallBackToTheirRawValue()
    {
        QVERIFY(built);
        for (auto artwork : allFreyjaArtworks) {
            QVERIFY(calendarLoreFreyjaImage(built, artwork));
            QVERIFY(calendarLoreFreyjaTitle(built, artwork) != rawValue(artwork));
        }
        QCOMPARE(calendarLoreFreyjaTitle(std::nullopt, CalendarLoreFreyjaArtwork::fjord), QStringLiteral("friday-freyja-v1"));
        QCOMPARE(calendarLoreFreyjaImage(std::nullopt, CalendarLoreFreyjaArtwork::fjord), std::nullopt);
    }

    void heroImageIsThePictureTheGalleryOpensOn()
    {
        CalendarLoreGalleryCycles::resetForTesting(2);
        const auto topic = CalendarLoreTopic::month(1);
        const auto hero = calendarLoreHeroImage(built, topic);
        QVERIFY(hero);
        QCOMPARE(calendarLoreHeroImage(built, topic), hero);
        const auto *story = topic.record(*built);
        const auto opened = CalendarLoreGalleryCycles::next(topic.id(), calendarLoreImageIDs(*story));
        QCOMPARE(calendarLoreImage(calendarLoreImageURL(*built, *story, *opened)), hero);
        QCOMPARE(calendarLoreHeroImage(built, CalendarLoreTopic::story(QStringLiteral("no-such-story"))), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(LoreArtworkTest)
#include "tst_lore_artwork.moc"
