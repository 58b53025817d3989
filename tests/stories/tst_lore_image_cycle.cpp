/*
 * Checks the shuffled bags that decide which picture of a story comes next. A cycle fills its bag
 * with the story's ids, hands them out one by one and refills it when it is empty, without
 * starting a new pass on the picture that ended the last. A peek reserves the coming draw so that
 * a preview and the opened story can agree. The same rules are then checked through the table that
 * keeps one bag per story key, for the conditions of automatic rotation, and for the separate
 * cycle of Friday artworks.
 */
#include "stories/CalendarLoreImageCycle.h"

#include <QTest>

using namespace brisvane;

namespace {
const QStringList abc = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
}

class LoreImageCycleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passesShowEveryPictureAndNeverRepeatAcrossThem()
    {
        // The order depends on the seed, so many seeds are tried to meet different shuffles at the
        // joins between passes.
        for (std::uint64_t seed = 0; seed < 50; ++seed) {
            CalendarLoreRandom random(seed);
            CalendarLoreImageCycle cycle;
            // Declared outside the pass loop, so the comparison also spans the join: a pass that
            // ends on B must not be followed by one that begins with B.
            std::optional<QString> last;
            for (int pass = 0; pass < 4; ++pass) {
                QSet<QString> seen;
                for (int i = 0; i < 3; ++i) {
                    const auto id = cycle.next(abc, std::nullopt, random);
                    QVERIFY(id);
                    QVERIFY2(id != last, qPrintable(QStringLiteral("seed %1 repeated %2").arg(seed).arg(*id)));
                    seen.insert(*id);
                    last = id;
                }
                // Three draws with three different ids mean that the bag was used up before it was
                // filled again.
                QCOMPARE(seen.size(), 3);
            }
        }
    }

    void onePictureIsAlwaysDrawn()
    {
        CalendarLoreRandom random(7);
        CalendarLoreImageCycle cycle;
        // With a single id the rule against repeats has to give way, or there would be nothing to
        // draw.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(cycle.next({QStringLiteral("only")}, std::nullopt, random), QStringLiteral("only"));
    }

    void peekReservesTheNextDraw()
    {
        CalendarLoreRandom random(3);
        CalendarLoreImageCycle cycle;
        const auto peeked = cycle.peek(abc, random);
        QVERIFY(peeked);
        QVERIFY(cycle.remaining.empty()); // the real bag is untouched
        // A second peek returns the reservation instead of drawing anew.
        QCOMPARE(cycle.peek(abc, random), peeked);
        QCOMPARE(cycle.next(abc, std::nullopt, random), peeked);
        QVERIFY(!cycle.reserved);
        // The draw filled the bag with three ids and took out the reserved one, which leaves two,
        // and that one must not be among them.
        QCOMPARE(int(cycle.remaining.size()), 2);
        QVERIFY(!std::count(cycle.remaining.begin(), cycle.remaining.end(), *peeked));
    }

    void aPeekedPictureThatLeftTheStoryIsReplaced()
    {
        // Different seeds reserve different pictures, so the removed one varies.
        for (std::uint64_t seed = 0; seed < 20; ++seed) {
            CalendarLoreRandom random(seed);
            CalendarLoreImageCycle cycle;
            const QString gone = *cycle.peek(abc, random);
            QStringList left = abc;
            left.removeAll(gone);
            const auto again = cycle.peek(left, random);
            QVERIFY(again && *again != gone);
            // Four draws from two pictures make two full passes, enough for a stale reservation or
            // bag entry to come out.
            for (int i = 0; i < 4; ++i)
                QVERIFY(cycle.next(left, std::nullopt, random) != gone);
        }
    }

    void preferredWinsWhenPresentAndIsIgnoredOtherwise()
    {
        CalendarLoreRandom random(11);
        CalendarLoreImageCycle cycle;
        // Not among the ids: the first of the bag, not the reserved one.
        cycle.remaining = {QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")};
        // The state is set by hand so that the front of the bag, B, differs from the reserved C
        // and the result shows which one was used.
        cycle.reserved = QStringLiteral("C");
        QCOMPARE(cycle.next(abc, QStringLiteral("Z"), random), QStringLiteral("B"));
        // The reservation is given up although its picture was not the one drawn.
        QVERIFY(!cycle.reserved);
        // Honoured even when it was drawn last.
        QCOMPARE(cycle.next(abc, QStringLiteral("B"), random), QStringLiteral("B"));
        // B had already left the bag, so drawing it again as the preferred picture leaves the
        // other two in their order.
        QCOMPARE(cycle.remaining, (std::vector<QString>{QStringLiteral("C"), QStringLiteral("A")}));
    }

    void noIdsChangeNothing()
    {
        CalendarLoreRandom random(1);
        CalendarLoreImageCycle cycle;
        cycle.remaining = {QStringLiteral("B")};
        cycle.previous = QStringLiteral("A");
        cycle.reserved = QStringLiteral("B");
        // Even a preferred id that matches the reservation gives nothing when the list is empty.
        // Bag, last picture and reservation all stay, so the cycle can go on where it was.
        QCOMPARE(cycle.next({}, QStringLiteral("B"), random), std::nullopt);
        QCOMPARE(cycle.remaining, std::vector<QString>{QStringLiteral("B")});
        QCOMPARE(cycle.previous, QStringLiteral("A"));
        QCOMPARE(cycle.reserved, QStringLiteral("B"));
    }

    void theTableKeepsEachStorysBag()
    {
        // The table is static and outlives a single test, so it starts again here from a known
        // seed.
        CalendarLoreGalleryCycles::resetForTesting(5);
        const auto first = CalendarLoreGalleryCycles::peek(QStringLiteral("month-1"), abc);
        QCOMPARE(CalendarLoreGalleryCycles::peek(QStringLiteral("month-1"), abc), first);
        // The reservation made by peek is kept under the story's key until next takes it, even
        // though no cycle object is held here.
        QCOMPARE(CalendarLoreGalleryCycles::next(QStringLiteral("month-1"), abc), first);
        const auto second = CalendarLoreGalleryCycles::next(QStringLiteral("month-1"), abc);
        const auto third = CalendarLoreGalleryCycles::next(QStringLiteral("month-1"), abc);
        QCOMPARE(QSet<QString>({*first, *second, *third}).size(), 3);
        QCOMPARE(CalendarLoreGalleryCycles::peek(QStringLiteral("month-2"), {}), std::nullopt);
    }

    void canRotate_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("reduce");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<bool>("rotates");
        // Two pictures are the fewest that rotate. Each row below breaks exactly one of the
        // conditions, so a failing row names the condition that was missed.
        QTest::newRow("all hold") << 2 << true << true << false << false << true;
        QTest::newRow("one picture") << 1 << true << true << false << false << false;
        QTest::newRow("nothing shown") << 3 << false << true << false << false << false;
        QTest::newRow("inactive scene") << 3 << true << false << false << false << false;
        QTest::newRow("reduced motion") << 3 << true << true << true << false << false;
        QTest::newRow("picked by hand") << 3 << true << true << false << true << false;
    }

    void canRotate()
    {
        QFETCH(int, count);
        QFETCH(bool, shown);
        QFETCH(bool, active);
        QFETCH(bool, reduce);
        QFETCH(bool, picked);
        QFETCH(bool, rotates);
        CalendarLoreGallerySelection selection;
        if (shown)
            selection.imageID = QStringLiteral("A");
        // Picks the picture that is already shown, so only the by-hand mark sets this row apart
        // from the one that rotates.
        if (picked)
            selection.select(QStringLiteral("A"));
        QCOMPARE(selection.canRotate(count, active, reduce), rotates);
    }

    void fridayArtworks()
    {
        QCOMPARE(freyjaArtworkFromRaw(QStringLiteral("friday-freyja-price-favour-v1")), CalendarLoreFreyjaArtwork::priceOfFavour);
        // The match is case-sensitive: a capital F is enough to find no artwork.
        QCOMPARE(freyjaArtworkFromRaw(QStringLiteral("Friday-freyja-v1")), std::nullopt);
        // Each artwork has to survive the way to its raw string and back, which also rules out two
        // artworks sharing one string.
        for (auto artwork : allFreyjaArtworks)
            QCOMPARE(freyjaArtworkFromRaw(rawValue(artwork)), artwork);

        for (std::uint64_t seed = 0; seed < 30; ++seed) {
            // This cycle takes its random source once, when it is built, and next gives an artwork
            // directly rather than an optional, since its set of pictures is fixed and never
            // empty.
            CalendarLoreFreyjaArtworkCycle cycle{CalendarLoreRandom(seed)};
            std::optional<CalendarLoreFreyjaArtwork> last;
            for (int pass = 0; pass < 3; ++pass) {
                QSet<int> seen;
                for (int i = 0; i < 3; ++i) {
                    const auto artwork = cycle.next();
                    // On the first draw last is empty and so differs from any artwork; after that
                    // it carries over from pass to pass and covers the joins too.
                    QVERIFY(artwork != last);
                    seen.insert(int(artwork));
                    last = artwork;
                }
                QCOMPARE(seen.size(), 3);
            }
        }
    }
};

QTEST_GUILESS_MAIN(LoreImageCycleTest)
#include "tst_lore_image_cycle.moc"
