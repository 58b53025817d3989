/*
 * Checks how a day key becomes a moon band, and how the band becomes a gradient and a slice of a
 * moon disc. moonBand looks for a new or full moon on the day itself or one day to either side,
 * within a lunation if one is given, and answers with a kind and a position. moonBandFill and
 * moonDiscPlacement take that band as input and give nothing when there is none. moonSample is
 * tested separately, since it only looks up a day in a projection.
 */
#include "MonthFixtures.h"

#include "month/MoonBand.h"
#include "month/MoonBandFill.h"
#include "support/ProjectionFixtures.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// The lunation of 3 March 2025 (29 days): new moons on 3 March and 1 April, a full moon on
// 17 March, a quarter moon on 10 March, and a new moon outside it on 5 April.
QList<BrisvaneEvent> sky()
{
    return {makeEvent("new-1", "lunar", "2025-03-03", "🌑 New Moon"),
            makeEvent("quarter", "lunar", "2025-03-10", "🌓 First Quarter"),
            makeEvent("full", "lunar", "2025-03-17", "🌕 Full Moon"), makeEvent("new-2", "lunar", "2025-04-01", "🌑 New Moon"),
            makeEvent("new-3", "lunar", "2025-04-05", "🌑 New Moon")};
}

// Turns a band into words, so that a failed comparison prints something readable and "none" can
// stand in the tables beside real bands.
QString describe(const std::optional<MoonBand> &band)
{
    if (!band)
        return QStringLiteral("none");
    const QString kind = band->kind == MoonBandKind::fullMoon ? QStringLiteral("full") : QStringLiteral("new");
    switch (band->position) {
    case MoonBandPosition::before: return kind + QStringLiteral(" before");
    case MoonBandPosition::exact: return kind + QStringLiteral(" exact");
    case MoonBandPosition::after: return kind + QStringLiteral(" after");
    }
    // Each of the three positions returns above, so only a value outside them gets here, and the
    // empty string equals no expected text.
    return {};
}

} // namespace

class MoonBandsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bands_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("withinLunation");
        QTest::addColumn<QString>("band");
        QTest::newRow("full moon") << "2025-03-17" << true << "full exact";
        QTest::newRow("day before full") << "2025-03-16" << true << "full before";
        QTest::newRow("day after full") << "2025-03-18" << true << "full after";
        // The band reaches one day from the moon and no further.
        QTest::newRow("two days from full") << "2025-03-15" << true << "none";
        QTest::newRow("quarter moon") << "2025-03-10" << true << "none";
        QTest::newRow("opening new moon") << "2025-03-03" << true << "new exact";
        QTest::newRow("second day") << "2025-03-04" << true << "new after";
        // The day lies before the lunation, but it is next to the opening new moon, and it is the
        // moon that must belong to the lunation, not the day.
        QTest::newRow("leading placeholder") << "2025-03-02" << true << "new before";
        QTest::newRow("last day") << "2025-03-31" << true << "new before";
        // 3 March plus 29 days is 1 April, one day past the lunation's last. The moon that closes
        // the lunation still counts, which also gives 31 March its band.
        QTest::newRow("next new moon") << "2025-04-01" << true << "new exact";
        QTest::newRow("day after it") << "2025-04-02" << true << "new after";
        QTest::newRow("two days after it") << "2025-04-03" << true << "none";
        // The next day's new moon comes after 1 April, so it is ignored while the lunation is
        // given.
        QTest::newRow("a moon outside the lunation") << "2025-04-04" << true << "none";
        // The same day with no lunation: the null pointer lifts the limit, and the moon of 5 April
        // counts.
        QTest::newRow("no lunation given") << "2025-04-04" << false << "new before";
        // A key that cannot be read as a date gives no band.
        QTest::newRow("unreadable key") << "someday" << true << "none";
    }

    void bands()
    {
        QFETCH(QString, key);
        QFETCH(bool, withinLunation);
        QFETCH(QString, band);
        const BrisvaneCycle cycle = lunation(QStringLiteral("2025-03-03"), 29);
        QCOMPARE(describe(moonBand(key, withinLunation ? &cycle : nullptr, canonicalFrom(sky()))), band);
    }

    void nearMoonsAndSharedDays()
    {
        // Moons two days apart: the day between is before the later one.
        const auto close = canonicalFrom(
            {makeEvent("full", "lunar", "2025-03-17", "🌕 Full Moon"), makeEvent("new", "lunar", "2025-03-19", "🌑 New Moon")});
        // 18 March is also the day after the full moon, so two bands are possible, and the coming
        // moon is preferred to the past one.
        QCOMPARE(describe(moonBand("2025-03-18", nullptr, close)), QStringLiteral("new before"));
        // Full and new on one day: full.
        const auto both = canonicalFrom(
            {makeEvent("new", "lunar", "2025-03-17", "🌑 New Moon"), makeEvent("full", "lunar", "2025-03-17", "🌕 Full Moon")});
        // The new moon is listed first, so the full moon does not win by its place in the list.
        QCOMPARE(describe(moonBand("2025-03-17", nullptr, both)), QStringLiteral("full exact"));
        // The emoji alone on a sky event is no moon.
        const auto sky = canonicalFrom({makeEvent("sky", "celestial", "2025-03-17", "🌕 Meteors")});
        QCOMPARE(describe(moonBand("2025-03-17", nullptr, sky)), QStringLiteral("none"));
    }

    void moonSamples()
    {
        const BrisvaneProjection projection = ProjectionBuilder()
                                                  .moonDay("2025-03-14", 0.45, 0.9)
                                                  .moonDay("2025-03-14", 0.46, 0.95)
                                                  .moonDay("2025-03-15", 0.5, 1)
                                                  .build();
        // The day was given two samples, and the first one added is returned.
        QCOMPARE(moonSample(projection, "2025-03-14"), std::optional(BrisvaneMoonDay{"2025-03-14", 0.45, 0.9}));
        // A day without a sample and a missing projection both give no value.
        QVERIFY(!moonSample(projection, "2025-03-16"));
        QVERIFY(!moonSample(std::nullopt, "2025-03-14"));
    }

    void bandFill()
    {
        const MoonBand fullBefore{MoonBandKind::fullMoon, MoonBandPosition::before};
        QVERIFY(moonBandFill(std::nullopt, BrisvaneFullMoonHue::golden).isEmpty());
        // The default tint is transparent: a full-moon band adds no colour.
        for (const auto &stop : moonBandFill(fullBefore, BrisvaneFullMoonHue::defaultHue))
            QCOMPARE(stop.color.alpha(), 0);

        const auto golden = moonBandFill(MoonBand{MoonBandKind::fullMoon, MoonBandPosition::exact}, BrisvaneFullMoonHue::golden);
        QCOMPARE(golden.size(), 3);
        QCOMPARE(golden[1].location, 0.5);
        // rgb() reports an opaque colour whatever the alpha, so this compares the tint alone. The
        // alphas are checked next.
        QCOMPARE(golden[1].color.rgb(), fullMoonHue::lightColor(BrisvaneFullMoonHue::golden).rgb());
        // A small tolerance is needed, because QColor rounds the alpha when it stores it.
        QVERIFY(qAbs(golden[1].color.alphaF() - 0.78f) < 0.001f);
        QVERIFY(qAbs(golden[0].color.alphaF() - 0.48f) < 0.001f);

        const auto newBefore =
            moonBandFill(MoonBand{MoonBandKind::newMoon, MoonBandPosition::before}, BrisvaneFullMoonHue::golden);
        QCOMPARE(newBefore.size(), 4);
        // The day before a new moon starts clear and deepens to 0.70 black at the last stop.
        QCOMPARE(newBefore[0].color.alphaF(), 0.0f);
        QCOMPARE(newBefore[2].location, 0.66);
        // The third stop has 0.84 of the full strength: 0.70 × 0.84 = 0.588.
        QVERIFY(qAbs(newBefore[2].color.alphaF() - 0.70f * 0.84f) < 0.005f);
        QCOMPARE(newBefore[3].color, QColor::fromRgbF(0, 0, 0, 0.70f));
    }

    void discSlices_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QRectF>("frame");
        // A 100 × 80 cell: the disc is 180 across, centred on the moon's own cell.
        QTest::newRow("before") << int(MoonBandPosition::before) << QRectF(60, -50, 180, 180);
        // Centring gives (100 - 180) / 2 = -40 across and (80 - 180) / 2 = -50 down. The day
        // before shifts this right by one cell width, to 60, and the day after shifts it left, to
        // -140. Three neighbouring cells thus show parts of one and the same disc.
        QTest::newRow("exact") << int(MoonBandPosition::exact) << QRectF(-40, -50, 180, 180);
        QTest::newRow("after") << int(MoonBandPosition::after) << QRectF(-140, -50, 180, 180);
    }

    void discSlices()
    {
        QFETCH(int, position);
        QFETCH(QRectF, frame);
        const MoonBand band{MoonBandKind::newMoon, static_cast<MoonBandPosition>(position)};
        const auto disc = moonDiscPlacement(band, QSizeF(100, 80));
        QVERIFY(disc);
        QCOMPARE(disc->frame, frame);
        QVERIFY(!disc->isFullMoon);
        // Without a band there is no disc to place.
        QVERIFY(!moonDiscPlacement(std::nullopt, QSizeF(100, 80)));
    }
};

// The .moc include must follow the class, since the generated code refers to its full definition.
QTEST_GUILESS_MAIN(MoonBandsTest)
#include "tst_moon_bands.moc"
