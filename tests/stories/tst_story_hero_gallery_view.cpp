/*
 * Loads the hero gallery's QML with a fake clock and follows its picture changes through object
 * names and opacity. One test goes through the dwell, the fade and a pick by the user; the other
 * loads a story key without pictures and expects no picture and no waiting timer. The pictures
 * come from the built lore folder, so that has to exist.
 */
#include "FakeLoreClock.h"
#include "stories/CalendarLoreImageCycle.h"
#include "support/ViewHarness.h"

#include <QQuickItem>

using namespace brisvane;
using namespace brisvane::testing;

// The hero gallery over the built stories, its time on a fake clock.
class LoreHeroGalleryViewTest : public QObject
{
    Q_OBJECT

    FakeLoreClock clock;

    // The view gets the address of the test's own clock, which must outlive it. It does, because
    // each test keeps its harness as a local.
    QVariantMap properties(const QString &key)
    {
        return {{QStringLiteral("storyKey"), key},
                {QStringLiteral("loreFolder"), QStringLiteral(BRISVANE_LORE_DIR)},
                {QStringLiteral("clock"), QVariant::fromValue<QObject *>(&clock)},
                {QStringLiteral("sceneActive"), true},
                {QStringLiteral("reduceMotion"), false}};
    }

private Q_SLOTS:
    void changesPictureAfterTheDwellAndStopsOnAPick()
    {
        // The gallery cycles keep state outside any one view, so it is reset before loading to
        // make the starting picture independent of earlier use.
        CalendarLoreGalleryCycles::resetForTesting(4);
        ViewHarness views(QStringLiteral("stories/views/"));
        QQuickItem *gallery =
            views.load(QStringLiteral("LoreHeroGallery.qml"), properties(QStringLiteral("month-1")), {600, 340});
        QVERIFY(gallery);
        // The id is read from the gallery rather than written here, so the test does not rely on
        // which picture comes first.
        const QString first = gallery->property("currentImageId").toString();
        QVERIFY(!first.isEmpty());
        QQuickItem *shown = views.item(QStringLiteral("calendar-story-hero-") + first);
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(shown->opacity(), 1.0);
        QVERIFY(views.shows(QStringLiteral("calendar-story-gallery-dot-") + first));

        // Stops just short of the 30 second dwell; the next 0.1 second completes it.
        clock.advance(29.9);
        QCOMPARE(gallery->property("currentImageId").toString(), first);
        clock.advance(0.1);
        const QString second = gallery->property("currentImageId").toString();
        QVERIFY(second != first);
        QQuickItem *incoming = views.item(QStringLiteral("calendar-story-hero-") + second);
        QVERIFY(incoming);
        // For the fade both pictures exist at once, the new one still fully transparent and the
        // old one under its outgoing name.
        QCOMPARE(incoming->opacity(), 0.0);
        QVERIFY(views.item(QStringLiteral("calendar-story-outgoing-") + first));
        // The fade begins 20 ms after the change.
        clock.advance(0.02);
        // Polled, because the fade needs the event loop to run before it reaches full opacity.
        QTRY_COMPARE(incoming->opacity(), 1.0);

        // A picked picture stays: no more automatic changes.
        views.click(views.item(QStringLiteral("calendar-story-gallery-dot-") + first));
        QCOMPARE(gallery->property("currentImageId").toString(), first);
        // 95 seconds would cover three more dwells of 30, so a cycle still running would show.
        clock.advance(95);
        QCOMPARE(gallery->property("currentImageId").toString(), first);
    }

    void aStoryWithoutPicturesShowsTheBandAlone()
    {
        ViewHarness views(QStringLiteral("stories/views/"));
        QQuickItem *gallery =
            views.load(QStringLiteral("LoreHeroGallery.qml"), properties(QStringLiteral("no-such-story")), {600, 340});
        QVERIFY(gallery);
        QCOMPARE(gallery->property("currentImageId").toString(), QString());
        QVERIFY(!views.find(QStringLiteral("calendar-story-gallery-dot-month-1-1")));
        clock.advance(60);
        // With nothing to change to, no wait may be left on the clock. The clock is shared by both
        // tests, so this also relies on the earlier view having left none behind.
        QCOMPARE(clock.pendingWaits(), 0);
    }
};

// Quick items need a GUI application, so the guiless main would not do here.
QTEST_MAIN(LoreHeroGalleryViewTest)
#include "tst_story_hero_gallery_view.moc"
