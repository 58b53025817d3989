// The year of a fixture projection drawn offscreen at the window's size, probed where the
// scene put the Sun, the dashed orbit, the week ticks, the moons and the season beams.
#include "FixtureYear.h"
#include "YearSceneProbe.h"
#include "platform/scene/SceneNodeKinds.h"
#include "support/QuickItems.h"
#include "year/YearCamera.h"
#include "year/views/SceneItem.h"
#include "year/views/YearSceneBuilder.h"

#include <QImage>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Names the QML module's plugin explicitly, as a statically linked plugin has to be imported to be
// part of the program.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

const QSize kSize(1120, 760);
const QColor kGround(8, 10, 24);

// The brightest grey level within a pixel of a point: thin antialiased strokes land on
// either side of the exact position.
int brightestNear(const QImage &image, QPointF p)
{
    // Starting at 0 means that a point wholly outside the image counts as black and can never pass
    // as lit.
    int best = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint at = p.toPoint() + QPoint(dx, dy);
            if (image.rect().contains(at))
                best = std::max(best, qGray(image.pixel(at)));
        }
    }
    return best;
}

} // namespace

// One window is drawn and grabbed once in initTestCase, and the tests only read that image. If the
// setup fails, Qt Test runs none of them, so they can use the world node and the item without
// checking again.
class YearWheelRenderTest : public QObject
{
    Q_OBJECT

    QQuickWindow m_window;
    // Created in initTestCase with the window's content item as its parent. Nothing in this class
    // deletes it.
    SceneItem *m_item = nullptr;
    YearSceneBuild m_build;
    QImage m_image;
    // Grey level of the bare ground, 11 for kGround. The thresholds in the tests are steps above
    // it, not absolute levels.
    int m_ground = 0;

    // Where a point of a world child's own space lands in the window.
    QPointF onScreen(const SceneNode &node, ScenePoint local) const
    {
        // Two steps: the node's own space to the scene root, then the item's view transform to
        // window coordinates. The item fills the window, so the result can be used to probe the
        // grabbed image.
        const ScenePoint p = SceneNode::convert(local, node, m_build.scene->root());
        return m_item->viewTransform().map(QPointF(p.x, p.y));
    }
    // The share of the points that stand out from the ground.
    double litShare(const QList<QPointF> &points, int above) const
    {
        int lit = 0;
        for (const QPointF &p : points)
            lit += brightestNear(m_image, p) > m_ground + above ? 1 : 0;
        // An empty list scores 0, so strokes that are missing altogether fail the test instead of
        // passing unseen.
        return points.isEmpty() ? 0 : double(lit) / points.size();
    }
    QList<QPointF> strokePoints(std::string_view name, bool midpoints) const
    {
        QList<QPointF> out;
        for (const SceneShapeNode *node : named(*m_build.world(), std::string(name))) {
            const std::vector<ScenePoint> corners = pathPoints(node->path);
            for (size_t i = 0; i < corners.size(); ++i) {
                // Either the corners themselves are taken or the middles between neighbours. A
                // path of three corners gives three points or two, as the last corner has no
                // successor.
                if (!midpoints)
                    out << onScreen(*node, corners[i]);
                else if (i + 1 < corners.size())
                    out << onScreen(*node, {(corners[i].x + corners[i + 1].x) / 2, (corners[i].y + corners[i + 1].y) / 2});
            }
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        YearSceneState state;
        state.update(fixtureYear(), std::nullopt, true, BrisvaneFullMoonHue::golden);
        m_build = buildYearScene(state, QSizeF(kSize));
        QVERIFY(m_build.world());

        m_window.setColor(kGround);
        m_window.resize(kSize);
        m_item = new SceneItem(m_window.contentItem());
        m_item->setSize(QSizeF(kSize));
        // Positions are worked out after the image was grabbed, so anything still moving would no
        // longer be where the picture shows it.
        m_item->setReduceMotion(true);
        m_item->textures() = SceneTextureRegistry::withSharedTextures();
        // The keys come from the finished build, so the scene is built first. The textures are
        // registered before the scene is handed to the item and shown.
        registerCelestialTextures(m_item->textures(), m_build.celestialKeys);
        m_item->setScene(m_build.scene);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
        // Being exposed does not mean that the scene has been drawn, so a frame is awaited before
        // the grab.
        waitForFrame(m_window);
        m_image = m_window.grabWindow().convertToFormat(QImage::Format_RGB32);
        m_ground = qGray(kGround.rgb());
        // A corner far from the wheel shows the bare ground.
        QVERIFY(brightestNear(m_image, QPointF(4, 4)) <= m_ground + 6);
    }

    void sunIsBrightAtTheCentre()
    {
        const SceneNode *sun = m_build.world()->childNode("sun-parallax/sun");
        QVERIFY(sun);
        const QPointF centre = onScreen(*sun, {0, 0});
        QVERIFY(QRectF(QPointF(0, 0), QSizeF(kSize)).contains(centre));
        const QColor c = m_image.pixelColor(centre.toPoint());
        // Bright, and neutral or warm in tone: a bluish spot would fail even if it were light
        // enough.
        QVERIFY2(c.lightness() > 180 && c.red() >= c.blue(), qPrintable(c.name()));
    }

    // Each row sets how far above the ground a point must be and what share of the points must get
    // there. With the ground at 11, an orbit dash has to exceed 23, and a beam, the faintest
    // allowed, only 17.
    void strokesShowWhereTheyWereLaidOut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("midpoints");
        QTest::addColumn<int>("above");
        QTest::addColumn<double>("share");
        QTest::newRow("orbit dashes") << QStringLiteral("orbit-line") << true << 12 << 0.8;
        QTest::newRow("week ticks") << QStringLiteral("orbit-tick-week") << true << 20 << 0.9;
        QTest::newRow("season beams") << QStringLiteral("season-beam") << false << 6 << 0.7;
    }
    void strokesShowWhereTheyWereLaidOut()
    {
        QFETCH(QString, name);
        QFETCH(bool, midpoints);
        QFETCH(int, above);
        QFETCH(double, share);
        const QList<QPointF> points = strokePoints(name.toStdString(), midpoints);
        QVERIFY2(points.size() >= 2, qPrintable(name));
        const double lit = litShare(points, above);
        QVERIFY2(lit >= share, qPrintable(QStringLiteral("%1: %2 of %3 points lit").arg(name).arg(lit).arg(points.size())));
    }

    void everyMoonIsDrawnOnItsMark()
    {
        QList<QPointF> moons;
        for (const YearHitTarget &target : m_build.hitTargets) {
            // Only event marks drawn as sprites are collected. Other targets, and marks of another
            // node kind, are passed over.
            if (target.kind != YearHitTarget::Kind::eventMark)
                continue;
            const SceneNode *mark = m_build.world()->childNode("event:" + target.eventID.toStdString());
            if (mark && mark->kind() == SceneNode::Kind::Sprite)
                moons << onScreen(*mark, {0, 0});
        }
        // This also guards the moons.first() calls below, which need a list that is not empty.
        QVERIFY(moons.size() >= 24); // the full and new moons of the wheel's year
        // Exactly 1.0 means that not a single moon may be missing, unlike the strokes, where a
        // part may stay dark.
        QCOMPARE(litShare(moons, 30), 1.0);
        // Between the moons and the Sun lies dark sky.
        const QPointF sun = onScreen(*m_build.world()->childNode("sun-parallax/sun"), {0, 0});
        const QPointF halfway = (sun + moons.first()) / 2;
        QVERIFY(brightestNear(m_image, halfway) < brightestNear(m_image, moons.first()));
    }
};

// A Quick window needs a GUI application, which this macro sets up before the tests run.
QTEST_MAIN(YearWheelRenderTest)
#include "tst_year_wheel_render.moc"
