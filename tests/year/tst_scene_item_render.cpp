// A small hand-made scene drawn offscreen by the scene item: a filled shape, a sprite of a
// known two-colour texture, a label and a glowing ring, probed at the pixels the camera puts
// them on; additive sprites add; the still picture is kept across pans and made again after a
// rebuild.
#include "platform/scene/Scene.h"
#include "platform/scene/SceneAction.h"
#include "platform/scene/SceneNodeKinds.h"
#include "support/QuickItems.h"
#include "year/YearCoordinates.h"
#include "year/views/SceneItem.h"
#include "year/views/ScenePainter.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

const QSize kSize(400, 300);

// Green over the top half, blue under it: a sprite drawn upside down shows at once.
QImage probeTexture()
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.fillRect(0, 0, 20, 10, QColor(0, 255, 0));
    p.fillRect(0, 10, 20, 10, QColor(0, 0, 255));
    return image;
}

std::shared_ptr<Scene> handMadeScene()
{
    auto scene = std::make_shared<Scene>();
    auto square = std::make_shared<SceneShapeNode>(ScenePath::polygon({{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}));
    square->name = "square";
    square->fillColour = {1, 0, 0, 1};
    square->strokeColour = SceneColour::clear();
    square->position = {100, 100};
    scene->root().addChild(square);

    auto sprite = std::make_shared<SceneSpriteNode>("probe", SceneSize{40, 40});
    sprite->position = {300, 200};
    scene->root().addChild(sprite);

    auto label = std::make_shared<SceneLabelNode>("MMMM");
    label->fontSize = 40;
    label->fontColour = {1, 1, 1, 1};
    label->verticalAlignment = SceneLabelNode::VerticalAlignment::Centre;
    label->position = {200, 230};
    scene->root().addChild(label);

    auto ring = std::make_shared<SceneShapeNode>(ScenePath::circle(20));
    ring->strokeColour = {1, 1, 0, 1};
    ring->lineWidth = 2;
    ring->glowWidth = 6;
    ring->position = {300, 70};
    scene->root().addChild(ring);

    // Added over the right half of the square, so its green adds to the red.
    auto added = std::make_shared<SceneSpriteNode>("probe", SceneSize{20, 40});
    added->position = {115, 100};
    added->anchor = {0.5, 0.5};
    added->blendMode = SceneBlendMode::Add;
    added->zPosition = 1;
    scene->root().addChild(added);
    return scene;
}

bool near(QColor actual, QColor expected, int tolerance = 40)
{
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance &&
        std::abs(actual.blue() - expected.blue()) <= tolerance;
}

} // namespace

class SceneItemRenderTest : public QObject
{
    Q_OBJECT

    QQuickWindow m_window;
    SceneItem *m_item = nullptr;
    std::shared_ptr<Scene> m_scene;

    QImage drawnWith(const YearCamera &camera)
    {
        m_item->setCamera(camera);
        waitForFrame(m_window);
        return m_window.grabWindow().convertToFormat(QImage::Format_RGB32);
    }

    QColor at(const QImage &image, const YearCamera &camera, QPointF scenePoint) const
    {
        const QPointF p = YearCoordinates(QSizeF(kSize), camera).map(scenePoint, YearSpace::scene, YearSpace::screen);
        return image.pixelColor(p.toPoint());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_window.setColor(Qt::black);
        m_window.resize(kSize);
        m_item = new SceneItem(m_window.contentItem());
        m_item->setSize(QSizeF(kSize));
        m_item->setReduceMotion(true);
        m_item->textures().insert(QStringLiteral("probe"), probeTexture());
        m_scene = handMadeScene();
        m_item->setScene(m_scene);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void probes_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSizeF>("offset");
        QTest::newRow("as laid out") << 1.0 << QSizeF(0, 0);
        QTest::newRow("zoomed and panned") << 1.3 << QSizeF(20, 40);
        QTest::newRow("zoomed out") << 0.85 << QSizeF(25, -10);
    }
    void probes()
    {
        QFETCH(double, scale);
        QFETCH(QSizeF, offset);
        const YearCamera camera(scale, offset);
        const QImage image = drawnWith(camera);

        // The square is red inside and leaves the ground black just outside.
        QVERIFY(near(at(image, camera, {88, 100}), Qt::red));
        QVERIFY(near(at(image, camera, {100, 126}), Qt::black));
        // The sprite's top (higher y in the scene) is the texture's top row.
        QVERIFY(near(at(image, camera, {300, 212}), QColor(0, 255, 0)));
        QVERIFY(near(at(image, camera, {300, 188}), QColor(0, 0, 255)));
        // The label puts white somewhere on its line, and nothing above it.
        const QPointF left = YearCoordinates(QSizeF(kSize), camera).map({150, 230}, YearSpace::scene, YearSpace::screen);
        const QPointF right = YearCoordinates(QSizeF(kSize), camera).map({250, 230}, YearSpace::scene, YearSpace::screen);
        int lit = 0;
        for (int x = int(left.x()); x < int(right.x()); ++x)
            lit += image.pixelColor(x, int(left.y())).lightness() > 128 ? 1 : 0;
        QVERIFY(lit > 5);
        QVERIFY(near(at(image, camera, {200, 262}), Qt::black));
        // The ring is yellow on its line and its glow lights the ground beside it.
        QVERIFY(near(at(image, camera, {320, 70}), Qt::yellow, 90));
        const QColor glow = at(image, camera, {325, 70});
        QVERIFY2(glow.red() > 20 && glow.red() < 250, qPrintable(glow.name()));
        QVERIFY(near(at(image, camera, {300, 70}), Qt::black, 30));
        // The additive sprite adds green to the square's red.
        QVERIFY(near(at(image, camera, {115, 110}), Qt::yellow));
        QVERIFY(near(at(image, camera, {115, 90}), Qt::magenta));
    }

    void stillPictureFollowsTheCamera()
    {
        // Drawn straight into an image, to count the still pictures.
        SceneTextureRegistry textures;
        textures.insert(QStringLiteral("probe"), probeTexture());
        ScenePainter painter(textures);
        QImage target(kSize, QImage::Format_ARGB32_Premultiplied);
        auto draw = [&](const YearCamera &camera, bool zooming) {
            m_item->setCamera(camera);
            target.fill(Qt::transparent);
            QPainter p(&target);
            painter.paintCached(p, *m_scene, m_item->viewTransform(), QSizeF(kSize), zooming);
        };
        draw(YearCamera(), false);
        QCOMPARE(painter.stillRenders(), 1);
        draw(YearCamera(1, QSizeF(30, -20)), false);
        QCOMPARE(painter.stillRenders(), 1); // a pan inside the margin reuses it
        const QImage panned = target;
        draw(YearCamera(1.3, QSizeF(30, -20)), true);
        QCOMPARE(painter.stillRenders(), 1); // scaled while the zoom lasts
        draw(YearCamera(1.3, QSizeF(30, -20)), false);
        QCOMPARE(painter.stillRenders(), 2); // and drawn sharp once it ends
        draw(YearCamera(1.3, QSizeF(400, 0)), false);
        QCOMPARE(painter.stillRenders(), 3); // a pan past the margin
        painter.invalidate();
        draw(YearCamera(1.3, QSizeF(400, 0)), false);
        QCOMPARE(painter.stillRenders(), 4); // a rebuild

        // The reused picture draws the same pixels as drawing everything afresh.
        QImage fresh(kSize, QImage::Format_ARGB32_Premultiplied);
        fresh.fill(Qt::transparent);
        m_item->setCamera(YearCamera(1, QSizeF(30, -20)));
        {
            QPainter p(&fresh);
            painter.paint(p, *m_scene, m_item->viewTransform());
        }
        const QPointF square =
            YearCoordinates(QSizeF(kSize), m_item->camera()).map({90, 95}, YearSpace::scene, YearSpace::screen);
        QCOMPARE(panned.pixelColor(square.toPoint()), fresh.pixelColor(square.toPoint()));
    }

    void nodesThatMayMoveStayOutOfTheStillPicture()
    {
        Scene scene;
        auto still = std::make_shared<SceneShapeNode>(ScenePath::circle(5));
        auto moving = std::make_shared<SceneShapeNode>(ScenePath::circle(5));
        auto group = std::make_shared<SceneNode>();
        auto child = std::make_shared<SceneShapeNode>(ScenePath::circle(5));
        scene.root().addChild(still);
        scene.root().addChild(group);
        group->addChild(child);
        moving->zPosition = 5;
        scene.root().addChild(moving);
        using Runs = std::vector<ScenePainter::Run>;
        QCOMPARE(ScenePainter::stillRuns(sceneDrawOrder(scene.root()), 1), Runs({{0, 4}}));
        // An action on a parent moves its children too; the still node after them keeps its place.
        group->run(SceneAction::wait(10));
        QCOMPARE(ScenePainter::stillRuns(sceneDrawOrder(scene.root()), 1), Runs({{0, 1}, {3, 4}}));
        QCOMPARE(ScenePainter::stillRuns(sceneDrawOrder(scene.root()), 2), Runs());
        // So does a group its owner moves, such as the Sun under the camera's parallax.
        group->removeAllActions();
        group->movedByOwner = true;
        QCOMPARE(ScenePainter::stillRuns(sceneDrawOrder(scene.root()), 1), Runs({{0, 1}, {3, 4}}));
    }
};

QTEST_MAIN(SceneItemRenderTest)
#include "tst_scene_item_render.moc"
