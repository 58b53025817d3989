/*
 * Checks the arithmetic behind the year picture without opening a window: how the camera zooms and
 * pans, and how points pass between unit, scene, view and screen space. Most tests set up a
 * YearCamera, act on it, and read the result directly or through a YearCoordinates built from that
 * camera. The zoom test builds one before and one after the zoom and compares what lies under the
 * same screen point. The last tests feed inputs to a YearSceneState, whose update() tells whether
 * anything changed and which keeps its camera across updates.
 */
#include "support/ProjectionFixtures.h"
#include "year/YearCamera.h"
#include "year/YearCoordinates.h"
#include "year/YearSceneState.h"

#include <QTest>
#include <cmath>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// The centre is (195, 340) and the shorter side 390; the expected numbers below are worked out
// from these.
const QSizeF kScene(390, 680);

// An absolute tolerance, as mapping there and back leaves small rounding errors. A NaN in either
// point makes the comparison false, so it fails the test.
bool near(QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9; }

QString text(QPointF p) { return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()); }

} // namespace

class YearCameraTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The factor multiplies the current scale and the product is then held to 0.85 … 4.5: 1 × 10
    // stops at 4.5, 1 × 0.1 at 0.85.
    void zoomLimits_data()
    {
        QTest::addColumn<double>("startScale");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("scale");
        QTest::newRow("zoom in stops at 4.5") << 1.0 << 10.0 << 4.5;
        QTest::newRow("zoom out stops at 0.85") << 1.0 << 0.1 << 0.85;
        QTest::newRow("within the range") << 1.0 << 2.0 << 2.0;
        // NaN compares false with everything and could slip through a careless clamp into every
        // later mapping; it has to end at the lower limit.
        QTest::newRow("a NaN factor") << 2.0 << qQNaN() << 0.85;
    }

    void zoomLimits()
    {
        QFETCH(double, startScale);
        QFETCH(double, factor);
        QFETCH(double, scale);
        YearCamera camera(startScale, QSizeF(0, 0));
        camera.zoom(factor, QPointF(40, 60), kScene);
        QCOMPARE(camera.scale(), scale);
        // The constructor holds its scale to the same range, so a camera cannot start outside it.
        QCOMPARE(YearCamera(9, QSizeF()).scale(), 4.5);
        QCOMPARE(YearCamera(-1, QSizeF()).scale(), 0.85);
    }

    void zoomAtALimitLeavesTheOffset()
    {
        YearCamera camera(4.5, QSizeF(30, -20));
        // 4.5 × 1.5 = 6.75 is held at 4.5, so the scale in effect does not change. Working the
        // offset out from the requested 1.5 would make the picture jump at the limit.
        camera.zoom(1.5, QPointF(10, 10), kScene);
        QCOMPARE(camera.scale(), 4.5);
        QCOMPARE(camera.offset(), QSizeF(30, -20));

        YearCamera centred;
        // Content at the centre keeps its place at any scale, so no offset is needed to hold it.
        centred.zoom(3, QPointF(kScene.width() / 2, kScene.height() / 2), kScene);
        QCOMPARE(centred.offset(), QSizeF(0, 0));
    }

    void zoomKeepsTheAnchoredContentStill_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSizeF>("offset");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QPointF>("anchor");
        // Worked through: the anchor lies (−175, −310) from the centre, and doubling the scale
        // would put its content at twice that, so the offset must become (175, 310).
        QTest::newRow("in at a corner") << 1.0 << QSizeF(0, 0) << 2.0 << QPointF(20, 30);
        QTest::newRow("out with a pan") << 3.0 << QSizeF(-50, 80) << 0.5 << QPointF(300, 600);
        // 2 × 5 is held at 4.5, so the offset must follow the factor really applied, 2.25, not the
        // 5 asked for.
        QTest::newRow("clamped in") << 2.0 << QSizeF(10, 10) << 5.0 << QPointF(100, 100);
    }

    void zoomKeepsTheAnchoredContentStill()
    {
        QFETCH(double, scale);
        QFETCH(QSizeF, offset);
        QFETCH(double, factor);
        QFETCH(QPointF, anchor);
        YearCamera camera(scale, offset);
        // Maps the anchor back into the scene: the content found there must be the same after the
        // zoom.
        const QPointF before = YearCoordinates(kScene, camera).map(anchor, YearSpace::screen, YearSpace::scene);
        camera.zoom(factor, anchor, kScene);
        const QPointF after = YearCoordinates(kScene, camera).map(anchor, YearSpace::screen, YearSpace::scene);
        QVERIFY2(near(before, after), qPrintable(text(before) + " became " + text(after)));
    }

    void panMovesThePictureAndTheSunLess()
    {
        YearCamera camera;
        camera.pan(QSizeF(100, 0));
        QCOMPARE(camera.offset(), QSizeF(100, 0));
        // The Sun is moved against the pan by 8 % of the offset, divided by the scale and with y
        // turned over, because the position is in scene units with y up.
        QCOMPARE(camera.sunParallaxPosition(), QPointF(-8, 0));
        // A world point moves 100 points right on screen; the Sun, carried by its node, 92.
        const YearCoordinates coordinates(kScene, camera);
        const QPointF centre(195, 340);
        QCOMPARE(coordinates.map(centre, YearSpace::scene, YearSpace::screen), QPointF(295, 340));
        QCOMPARE(coordinates.map(centre + camera.sunParallaxPosition(), YearSpace::scene, YearSpace::screen), QPointF(287, 340));

        camera.set(2, QSizeF(0, 50));
        // 0.08 × 50 / 2 = 2, and upward, since an offset of +50 moves the picture down.
        QCOMPARE(camera.sunParallaxPosition(), QPointF(0, 2));
        camera.pan(QSizeF(1e6, 0)); // unbounded
        QCOMPARE(camera.offset(), QSizeF(1e6, 50));
    }

    void cameraNode()
    {
        const YearCamera camera(2, QSizeF(40, 20));
        // A camera node works inversely to the picture. Magnifying by 2 takes a node scale of 1/2,
        // and moving the picture right by 40 and down by 20 on screen takes the node 20 to the
        // left and 10 up in the scene.
        QCOMPARE(camera.nodeScale(), 0.5);
        QCOMPARE(camera.nodePosition(kScene), QPointF(195 - 20, 340 + 10));
        // The node places a world point where the coordinates say: (world - node) × s + centre.
        const QPointF world(120, 500);
        // In numbers: (120 − 175, 500 − 350) × 2 + (195, 340) = (85, 640). View space still has y
        // up; only screen space turns it over.
        const QPointF viaNode = (world - camera.nodePosition(kScene)) * 2 + QPointF(195, 340);
        QCOMPARE(YearCoordinates(kScene, camera).map(world, YearSpace::scene, YearSpace::view), viaNode);
    }

    // A stroke keeps its width on screen, so its width in the scene is that width divided by the
    // scale: 0.9 / 2 = 0.45 for the orbit line, 0.8 / 4 = 0.2 for the week tick, 0.7 / 0.875 = 0.8
    // for the beam.
    void screenSpaceStrokes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("width");
        QTest::newRow("orbit line at 2") << "orbit-line" << 2.0 << 0.45;
        QTest::newRow("day tick at 1") << "orbit-tick-day" << 1.0 << 0.45;
        QTest::newRow("week tick at 4") << "orbit-tick-week" << 4.0 << 0.2;
        QTest::newRow("season beam at 0.875") << "season-beam" << 0.875 << 0.8;
    }

    void screenSpaceStrokes()
    {
        QFETCH(QString, name);
        QFETCH(double, scale);
        QFETCH(double, width);
        const auto stroke = strokeFromNodeName(name);
        QVERIFY(stroke);
        QCOMPARE(nodeName(*stroke), name);
        QCOMPARE(worldWidth(*stroke, YearCamera(scale, QSizeF())), width);
        // A node name that belongs to no such stroke gives an empty result, not a default stroke.
        QVERIFY(!strokeFromNodeName(QStringLiteral("orbit-band")));
    }

    void coordinatesRoundTrip_data()
    {
        QTest::addColumn<YearCamera>("camera");
        QTest::addColumn<QPointF>("point");
        QTest::newRow("identity camera") << YearCamera() << QPointF(0.2, 0.9);
        QTest::newRow("zoomed and panned") << YearCamera(3.2, QSizeF(-70, 45)) << QPointF(0.7, 0.1);
        QTest::newRow("zoomed out, far away") << YearCamera(0.85, QSizeF(2000, -900)) << QPointF(-1.5, 3);
    }

    // The same pair of numbers is read as a point of each space in turn, and all 16 pairs of
    // spaces are tried, a space with itself included.
    void coordinatesRoundTrip()
    {
        QFETCH(YearCamera, camera);
        QFETCH(QPointF, point);
        const YearCoordinates coordinates(kScene, camera);
        const QList<YearSpace> spaces{YearSpace::unit, YearSpace::scene, YearSpace::view, YearSpace::screen};
        for (YearSpace from : spaces) {
            for (YearSpace to : spaces) {
                const QPointF there = coordinates.map(point, from, to);
                const QPointF back = coordinates.map(there, to, from);
                QVERIFY2(near(back, point), qPrintable(QStringLiteral("%1 -> %2: ").arg(int(from)).arg(int(to)) + text(back)));
            }
        }
    }

    void coordinatesAgreeOnKnownPoints()
    {
        const YearCoordinates plain(kScene, YearCamera());
        // The wheel centred, scaled by the shorter side, turned upright.
        QCOMPARE(plain.map(QPointF(0.5, 0.5), YearSpace::unit, YearSpace::scene), QPointF(195, 340));
        // 0.1 of a unit is 0.1 × 390 = 39 points, and downward in unit space is toward lower y in
        // the scene: 340 − 39 = 301.
        QCOMPARE(plain.map(QPointF(0.5, 0.6), YearSpace::unit, YearSpace::scene), QPointF(195, 301));
        QCOMPARE(plain.map(QPointF(1, 0.5), YearSpace::unit, YearSpace::scene), QPointF(390, 340));
        // Without zoom or pan, screen is the scene upside down and view is the scene.
        QCOMPARE(plain.map(QPointF(10, 20), YearSpace::scene, YearSpace::screen), QPointF(10, 660));
        QCOMPARE(plain.map(QPointF(10, 20), YearSpace::scene, YearSpace::view), QPointF(10, 20));
        // Unit and screen agree in direction: both have y downward.
        QCOMPARE(plain.map(QPointF(0.5, 0.6), YearSpace::unit, YearSpace::screen), QPointF(195, 379));
        // A scene of no area maps everything to the wheel's centre.
        QCOMPARE(YearCoordinates(QSizeF(0, 0), YearCamera()).map(QPointF(3, 4), YearSpace::scene, YearSpace::unit),
                 QPointF(0.5, 0.5));
    }

    void rebuildsOnlyWhenAnInputChanges()
    {
        const auto sky = syntheticSky(QStringLiteral("2025-01-01"), 3);
        YearSceneState state;
        // A state that has had no update has nothing to build, even at a usable size.
        QVERIFY(state.layersToBuild(kScene).isEmpty());
        QVERIFY(state.update(sky, std::nullopt, false, BrisvaneFullMoonHue::defaultHue));
        // An equal projection made anew counts as no change: projections are compared by value.
        QVERIFY(
            !state.update(syntheticSky(QStringLiteral("2025-01-01"), 3), std::nullopt, false, BrisvaneFullMoonHue::defaultHue));

        // A zoomed camera is set up first, so that the next update, a change of hue alone, can be
        // seen to leave it as it was.
        state.camera().zoom(2, QPointF(0, 0), kScene);
        const YearCamera zoomed = state.camera();
        QVERIFY(state.update(sky, std::nullopt, false, BrisvaneFullMoonHue::golden));
        QCOMPARE(state.camera(), zoomed);
        // The selection is an input too: a new id reports a change, the same id again does not.
        QVERIFY(state.update(sky, QStringLiteral("full-2025-01-16"), false, BrisvaneFullMoonHue::golden));
        QVERIFY(!state.update(sky, QStringLiteral("full-2025-01-16"), false, BrisvaneFullMoonHue::golden));
        QVERIFY(state.update(sky, QStringLiteral("full-2025-01-16"), true, BrisvaneFullMoonHue::golden));

        BrisvaneEvent spring = makeEvent("spring", "solar", "2025-03-20", "☀️", {"Spring Equinox"});
        BrisvaneEvent summer = makeEvent("summer", "solar", "2025-06-21", "☀️", {"Summer Solstice"});
        const auto seasons = ProjectionBuilder().centerDate("2025-01-01").event(spring).event(summer).build();
        // Equinoxes and solstices give the geometry its anchors. The synthetic sky had none, so
        // the two found afterwards show that the update worked the geometry out again.
        QVERIFY(state.geometry().anchors().isEmpty());
        QVERIFY(state.update(seasons, QStringLiteral("full-2025-01-16"), true, BrisvaneFullMoonHue::golden));
        QCOMPARE(state.geometry().anchors().size(), 2);
        QCOMPARE(state.inputs().projection, std::optional(seasons));
    }

    void layersToBuild_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("layers");
        QTest::newRow("a window") << kScene << 6;
        QTest::newRow("no height") << QSizeF(390, 0) << 0;
        // Both sides must be longer than one point; exactly one is still too small, 1.5 is enough.
        QTest::newRow("one point wide") << QSizeF(1, 680) << 0;
        QTest::newRow("just over a point") << QSizeF(1.5, 1.5) << 6;
    }

    void layersToBuild()
    {
        QFETCH(QSizeF, size);
        QFETCH(int, layers);
        YearSceneState state;
        state.update(syntheticSky(QStringLiteral("2025-01-01"), 2), std::nullopt, false, BrisvaneFullMoonHue::defaultHue);
        const auto built = state.layersToBuild(size);
        QCOMPARE(built.size(), layers);
        if (layers > 0) {
            QCOMPARE(built.first(), YearLayer::seasonLight);
            QCOMPARE(built.last(), YearLayer::events);
        }
    }
};

// Nothing here needs a window system, so a core application is enough.
QTEST_GUILESS_MAIN(YearCameraTest)
#include "tst_year_camera.moc"
