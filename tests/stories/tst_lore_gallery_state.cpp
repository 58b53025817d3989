/*
 * Checks how a story's gallery chooses its picture: on opening, on automatic change, on a pick by
 * hand and on a step to a neighbour. Each gallery is built from a story key, the picture ids and
 * the set of ids that loaded, is opened first, and only then changed and read back. Galleries draw
 * from the CalendarLoreGalleryCycles table, which outlives them and is shared by key, so a picture
 * shown in one counts for later draws under that key. The random seed is therefore set again
 * before each test.
 */
#include "stories/CalendarLoreHeroGalleryState.h"

#include <QTest>

using namespace brisvane;

namespace {
const QStringList abc = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
const QSet<QString> allLoaded = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
const QString key = QStringLiteral("month-1");
} // namespace

class LoreGalleryStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before each test function and each data row, so draws made by one do not
    // carry over into the next and the fixed seed keeps them repeatable.
    void init() { CalendarLoreGalleryCycles::resetForTesting(9); }

    void opensOnThePeekedPictureOrThePreferredOne()
    {
        // The peek has to come before the opening: it reserves a draw for this key, and an opening
        // without a preferred picture must then show exactly that one.
        const auto peeked = CalendarLoreGalleryCycles::peek(key, abc);
        CalendarLoreHeroGalleryState gallery(key, abc, allLoaded);
        gallery.open(std::nullopt);
        QCOMPARE(gallery.selection().imageID, peeked);
        QCOMPARE(gallery.incomingOpacity(), 1.0);
        QCOMPARE(gallery.slideGeneration(), 0);
        // A second appearance keeps it.
        gallery.open(QStringLiteral("C"));
        QCOMPARE(gallery.selection().imageID, peeked);

        // A second gallery on the same key: a preferred picture that is in the list and loaded
        // wins over the cycle.
        CalendarLoreHeroGalleryState preferred(key, abc, allLoaded);
        preferred.open(QStringLiteral("C"));
        QCOMPARE(preferred.selection().imageID, QStringLiteral("C"));
        CalendarLoreHeroGalleryState unknown(QStringLiteral("month-2"), abc, allLoaded);
        // "Z" is not one of the ids, so the opening falls back to the cycle. Which picture that
        // gives depends on the seed, hence the check for membership only.
        unknown.open(QStringLiteral("Z"));
        QVERIFY(unknown.selection().imageID && abc.contains(*unknown.selection().imageID));
    }

    void aChangeLeavesTheOldPictureBeneathAndFadesTheNewIn()
    {
        CalendarLoreHeroGalleryState gallery(key, abc, allLoaded);
        gallery.open(QStringLiteral("A"));
        QVERIFY(gallery.canRotate(true, false));
        QVERIFY(gallery.advance(false));
        // Opening on A counted it in the cycle, so the next draw can only be B or C.
        const QString second = *gallery.selection().imageID;
        QVERIFY(second != QStringLiteral("A"));
        QCOMPARE(gallery.outgoingImageID(), QStringLiteral("A"));
        // Generations number the slides: the opening picture is 0 and each change adds 1. The
        // outgoing layer keeps the number it had while it was the shown one, so after two changes
        // the pair is 1 and 2.
        QCOMPARE(gallery.outgoingGeneration(), 0);
        QCOMPARE(gallery.slideGeneration(), 1);
        // Without reduced motion the new picture starts fully transparent over the old one, ready
        // for the fade.
        QCOMPARE(gallery.incomingOpacity(), 0.0);
        // An automatic change must not count as a pick by hand, or rotation would stop after its
        // first step.
        QVERIFY(!gallery.selection().manuallySelected);
        // A change during the fade: the half-faded picture becomes the outgoing layer.
        QVERIFY(gallery.advance(false));
        QCOMPARE(gallery.outgoingImageID(), second);
        QCOMPARE(gallery.outgoingGeneration(), 1);
        QCOMPARE(gallery.slideGeneration(), 2);
    }

    void aPickByHandStopsRotationAndCountsInTheCycle()
    {
        CalendarLoreHeroGalleryState gallery(key, abc, allLoaded);
        gallery.open(QStringLiteral("A"));
        // The shown picture's own dot: nothing changes but rotation stops.
        QVERIFY(gallery.choose(QStringLiteral("A"), false));
        // The call reports success, yet no new slide begins, so the generation stays at 0.
        QCOMPARE(gallery.slideGeneration(), 0);
        QVERIFY(!gallery.canRotate(true, false));
        // A pick ends only the rotation; canMove does not depend on it.
        QVERIFY(gallery.canMove(true, false));
        // Reduced motion: the picked picture shows at once.
        QVERIFY(gallery.choose(QStringLiteral("B"), true));
        QCOMPARE(gallery.incomingOpacity(), 1.0);
        QCOMPARE(gallery.outgoingImageID(), QStringLiteral("A"));
        // The cycle counted A and B: the next draw is C.
        QCOMPARE(CalendarLoreGalleryCycles::next(key, abc), QStringLiteral("C"));
    }

    void picturesThatDidNotLoadAreNeverShown()
    {
        // All three pictures are in the list but only A is in the loaded set.
        CalendarLoreHeroGalleryState gallery(key, abc, {QStringLiteral("A")});
        gallery.open(QStringLiteral("A"));
        QVERIFY(!gallery.choose(QStringLiteral("B"), false));
        QCOMPARE(gallery.selection().imageID, QStringLiteral("A"));
        // A refused pick leaves the by-hand mark unset, so it does not stop rotation either.
        QVERIFY(!gallery.selection().manuallySelected);
        QVERIFY(!gallery.advance(false)); // the cycle's next one did not load
        QCOMPARE(gallery.selection().imageID, QStringLiteral("A"));
    }

    // Whatever the cycle draws first, the band opens on a picture that loaded; with none loaded
    // it keeps the cycle's answer and shows the accent alone.
    void opensOnAPictureThatLoaded()
    {
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            // The loop reuses one key, so without a reset each round would go on with the bag of
            // the round before instead of a first draw.
            CalendarLoreGalleryCycles::resetForTesting(seed);
            CalendarLoreHeroGalleryState gallery(key, abc, {QStringLiteral("C")});
            // Odd seeds prefer A, which did not load, and even seeds leave the choice to the
            // cycle; both ways must end on C.
            gallery.open(seed % 2 ? std::optional(QStringLiteral("A")) : std::nullopt);
            QCOMPARE(gallery.selection().imageID, QStringLiteral("C"));
            QVERIFY(!gallery.selection().manuallySelected);
        }
        CalendarLoreHeroGalleryState none(key, abc, {});
        none.open(QStringLiteral("B"));
        QCOMPARE(none.selection().imageID, QStringLiteral("B"));
    }

    void adjustWrapsAround_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("to");
        QTest::newRow("increment") << "A" << 1 << "B";
        // Steps follow the list order, not the cycle: one past index 2 in a list of three is index
        // 0, and one before index 0 is index 2.
        QTest::newRow("increment on the last") << "C" << 1 << "A";
        QTest::newRow("decrement on the first") << "A" << -1 << "C";
    }

    void adjustWrapsAround()
    {
        QFETCH(QString, from);
        QFETCH(int, step);
        QFETCH(QString, to);
        CalendarLoreHeroGalleryState gallery(key, abc, allLoaded);
        gallery.open(from);
        QVERIFY(gallery.adjust(step, false));
        QCOMPARE(gallery.selection().imageID, to);
        // A step counts as a pick by hand, just as choosing a dot does.
        QVERIFY(gallery.selection().manuallySelected);
    }

    void noPicturesNothingToDo()
    {
        CalendarLoreHeroGalleryState gallery(key, {}, {});
        gallery.open(std::nullopt);
        // With no ids, opening selects nothing, and each later request returns false instead of
        // changing the state.
        QVERIFY(!gallery.selection().imageID);
        QVERIFY(!gallery.canMove(true, false));
        QVERIFY(!gallery.adjust(1, false));
        QVERIFY(!gallery.advance(false));
    }

    void dotLabel()
    {
        // The position is given counting from 1 and printed as it is.
        QCOMPARE(calendarLoreGalleryDotLabel(2, 3, QStringLiteral("Wolf moon")), QStringLiteral("Image 2 of 3: Wolf moon"));
    }
};

QTEST_GUILESS_MAIN(LoreGalleryStateTest)
#include "tst_lore_gallery_state.moc"
