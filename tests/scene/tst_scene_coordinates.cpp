/*
 * Checks the mapping between three spaces: unit coordinates of the layout (y down), scene
 * coordinates (y up) and screen coordinates (y down), the last seen through a camera built from a
 * zoom and a pan. Points go forward from unit to scene or screen and then back, so an error in
 * either direction shows. Expected values are written out by hand or computed from a separate
 * formula, for a view of 390 by 680.
 */
#include "platform/scene/SceneCoordinates.h"

#include <QTest>

#include <cmath>

using namespace brisvane;

Q_DECLARE_METATYPE(ScenePoint)
Q_DECLARE_METATYPE(SceneSize)

namespace {

// Compares each axis on its own with an absolute tolerance, as scaling and dividing by a zoom
// leave rounding errors in doubles.
bool near(ScenePoint a, ScenePoint b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

QByteArray text(ScenePoint p) { return QByteArray::number(p.x, 'g', 12) + ", " + QByteArray::number(p.y, 'g', 12); }

constexpr SceneSize phone{390, 680};

} // namespace

class TestSceneCoordinates : public QObject
{
    Q_OBJECT

private slots:
    void unitSpaceIsTurnedUpright_data()
    {
        QTest::addColumn<ScenePoint>("unit");
        QTest::addColumn<ScenePoint>("scene");
        QTest::newRow("centre: the Sun") << ScenePoint{0.5, 0.5} << ScenePoint{195, 340};
        QTest::newRow("top-left of the layout is the scene's top") << ScenePoint{0, 0} << ScenePoint{0, 680};
        QTest::newRow("bottom-right") << ScenePoint{1, 1} << ScenePoint{390, 0};
        // Nothing is clamped: x is -0.1 * 390 = -39 and y is (1 - 1.25) * 680 = -170.
        QTest::newRow("outside the view") << ScenePoint{-0.1, 1.25} << ScenePoint{-39, -170};
    }

    void unitSpaceIsTurnedUpright()
    {
        QFETCH(ScenePoint, unit);
        QFETCH(ScenePoint, scene);
        const SceneCoordinates coordinates(phone);
        QVERIFY2(near(coordinates.sceneFromUnit(unit), scene), text(coordinates.sceneFromUnit(unit)));
        QVERIFY(near(coordinates.unitFromScene(scene), unit));
    }

    void cameraFollowsZoomAndPan()
    {
        const SceneCamera still = SceneCamera::forZoom(phone, 1, {});
        QCOMPARE(still.position, (ScenePoint{195, 340}));
        QCOMPARE(still.scale, 1.0);
        const SceneCamera zoomed = SceneCamera::forZoom(phone, 2, {100, -40});
        // A pan in screen points is divided by the zoom and moves the camera the opposite way: x
        // is 195 - 100 / 2 = 145. Scene y grows upward, so its sign turns: 340 + (-40) / 2 = 320.
        QCOMPARE(zoomed.position, (ScenePoint{145, 320}));
        QCOMPARE(zoomed.scale, 0.5);
        // A zoom of 0 only guards the division.
        QCOMPARE(SceneCamera::forZoom(phone, 0, {}).scale, 100.0);
    }

    // On screen a unit point lands at its place in the view, scaled about the view's
    // middle and then shifted by the pan: the wheel layout's own formula.
    void screenMatchesTheLayoutsZoomFormula_data()
    {
        QTest::addColumn<ScenePoint>("unit");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<SceneSize>("pan");
        // Values must have exactly the column's type, hence 1.0 for a double column and an
        // explicit empty SceneSize.
        QTest::newRow("as laid out") << ScenePoint{0.25, 0.1} << 1.0 << SceneSize{};
        QTest::newRow("zoomed in") << ScenePoint{0.25, 0.1} << 2.0 << SceneSize{};
        QTest::newRow("panned right and down") << ScenePoint{0.7, 0.9} << 1.0 << SceneSize{100, 30};
        QTest::newRow("zoomed out and panned") << ScenePoint{0.5, 0.5} << 0.85 << SceneSize{-20, 12};
        QTest::newRow("deep zoom") << ScenePoint{0.61, 0.33} << 4.5 << SceneSize{-300, 250};
    }

    void screenMatchesTheLayoutsZoomFormula()
    {
        QFETCH(ScenePoint, unit);
        QFETCH(double, zoom);
        QFETCH(SceneSize, pan);
        const SceneCoordinates coordinates(phone, SceneCamera::forZoom(phone, zoom, pan));
        const double w = phone.width, h = phone.height, s = zoom;
        // For "zoomed in", x is 0.25 * 390 * 2 - 195 = 0 and y is 0.1 * 680 * 2 - 340 = -204,
        // above the view.
        const ScenePoint expected{unit.x * w * s + pan.width + w * (1 - s) / 2, unit.y * h * s + pan.height + h * (1 - s) / 2};
        const ScenePoint screen = coordinates.screenFromUnit(unit);
        QVERIFY2(near(screen, expected), text(screen) + " against " + text(expected));
        // And back, the way a pointer position reaches the scene.
        QVERIFY(near(coordinates.sceneFromScreen(screen), coordinates.sceneFromUnit(unit)));
    }

    void aPanMovesThePictureByItself()
    {
        const ScenePoint sun{195, 340};
        const SceneCoordinates still(phone);
        const SceneCoordinates panned(phone, SceneCamera::forZoom(phone, 1, {100, 0}));
        QVERIFY(near(still.screenFromScene(sun), {195, 340}));
        QVERIFY(near(panned.screenFromScene(sun), {295, 340}));
        // A point of the scene's top edge is the screen's top row.
        QVERIFY(near(still.screenFromScene({0, 680}), {0, 0}));
    }
};

QTEST_GUILESS_MAIN(TestSceneCoordinates)
#include "tst_scene_coordinates.moc"
