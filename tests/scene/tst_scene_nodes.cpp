/*
 * Builds small node trees by hand and checks what the scene derives from them: composed
 * transforms, inherited alpha, draw order, path lookup and bounds. A tree owns its nodes through
 * shared pointers, while addChild hands back a raw pointer that the tests use to set fields after
 * attaching. Transforms and draw items are asked for only once the fields are set. The root acts
 * as the frame of the scene and does not appear among the draw items.
 */
#include "platform/scene/Scene.h"
#include "platform/scene/SceneDrawOrder.h"
#include "platform/scene/SceneNodeKinds.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace brisvane;

namespace {

bool near(ScenePoint a, ScenePoint b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

// Makes a detached node. The returned shared pointer is the sole owner until addChild takes it, so
// a node that is not added is gone at the end of the expression.
std::shared_ptr<SceneNode> named(const char *name, double z = 0)
{
    auto node = std::make_shared<SceneNode>();
    node->name = name;
    node->zPosition = z;
    return node;
}

} // namespace

Q_DECLARE_METATYPE(ScenePoint)

class TestSceneNodes : public QObject
{
    Q_OBJECT

private slots:
    void sceneTransformComposesParents_data()
    {
        QTest::addColumn<ScenePoint>("parentPosition");
        QTest::addColumn<double>("parentScale");
        QTest::addColumn<double>("parentRotation");
        QTest::addColumn<ScenePoint>("childPosition");
        QTest::addColumn<ScenePoint>("pointInChild");
        QTest::addColumn<ScenePoint>("inScene");

        // The cosine of this double is not exactly zero, so rotated results are compared with
        // near() and not for equality.
        const double quarter = std::numbers::pi / 2;
        QTest::newRow("translations add") << ScenePoint{10, 20} << 1.0 << 0.0 << ScenePoint{3, 4} << ScenePoint{1, 1}
                                          << ScenePoint{14, 25};
        // The point is first placed in the parent, (3, 4) + (1, 0) = (4, 4), then scaled to (8,
        // 8), then moved by (10, 0) to (18, 8). The parent's own position is not scaled.
        QTest::newRow("parent scale scales the child's offset")
            << ScenePoint{10, 0} << 2.0 << 0.0 << ScenePoint{3, 4} << ScenePoint{1, 0} << ScenePoint{18, 8};
        QTest::newRow("quarter turn is counter-clockwise")
            << ScenePoint{0, 0} << 1.0 << quarter << ScenePoint{5, 0} << ScenePoint{0, 0} << ScenePoint{0, 5};
        // Shows the order of the steps: (4, 0) + (2, 0) = (6, 0), halved to (3, 0), turned to (0,
        // 3), moved to (100, 53). Moving before turning would give another point.
        QTest::newRow("scale, turn and move together")
            << ScenePoint{100, 50} << 0.5 << quarter << ScenePoint{4, 0} << ScenePoint{2, 0} << ScenePoint{100, 53};
    }

    void sceneTransformComposesParents()
    {
        QFETCH(ScenePoint, parentPosition);
        QFETCH(double, parentScale);
        QFETCH(double, parentRotation);
        QFETCH(ScenePoint, childPosition);
        QFETCH(ScenePoint, pointInChild);
        QFETCH(ScenePoint, inScene);

        Scene scene;
        SceneNode *parent = scene.root().addChild(named("parent"));
        parent->position = parentPosition;
        parent->setScale(parentScale);
        parent->rotation = parentRotation;
        SceneNode *child = parent->addChild(named("child"));
        child->position = childPosition;

        QVERIFY(near(child->sceneTransform().map(pointInChild), inScene));
        // And back again, the way a hit test asks for a point in a node's own space.
        QVERIFY(near(SceneNode::convert(inScene, scene.root(), *child), pointInChild));
    }

    // The root's position and scale are left out of a scene transform. If they counted, the
    // child's origin would land at (40 + 3 * 1, 40 + 3 * 2) = (43, 46) instead of (1, 2).
    void theRootsOwnPlacementIsTheSceneItself()
    {
        Scene scene;
        scene.root().position = {40, 40};
        scene.root().setScale(3);
        SceneNode *child = scene.root().addChild(named("child"));
        child->position = {1, 2};
        QVERIFY(near(child->sceneTransform().map({}), {1, 2}));
    }

    // A node's z is added to that of its ancestors, and equal sums keep the order of a
    // parent-first walk. Halo has 10 + 0 and so ties with sun-parallax and hint, coming between
    // them; flare reaches 21 and disc 22, above all the others, although flare was added after
    // disc.
    void drawOrderIsSummedZThenTreeOrder()
    {
        Scene scene;
        SceneNode &world = scene.root();
        world.addChild(named("cone"));
        SceneNode *sun = world.addChild(named("sun-parallax", 10));
        sun->addChild(named("halo"));
        sun->addChild(named("disc", 12));
        sun->addChild(named("flare", 11));
        world.addChild(named("moon", 8));
        world.addChild(named("hint", 10));
        world.addChild(named("beam"));
        world.addChild(named("stars", -30));
        // With z 50 this group would come last if it were drawn. Hiding it drops its child as
        // well, so neither name is in the expected list.
        SceneNode *hiddenGroup = world.addChild(named("hidden", 50));
        hiddenGroup->hidden = true;
        hiddenGroup->addChild(named("under-hidden"));

        QStringList order;
        for (const SceneDrawItem &item : sceneDrawOrder(world))
            order << QString::fromStdString(item.node->name);
        QCOMPARE(order, QStringList({"stars", "cone", "beam", "moon", "sun-parallax", "halo", "hint", "flare", "disc"}));
    }

    void drawItemsCarryAlphaAndTransformDownTheTree()
    {
        Scene scene;
        SceneNode *group = scene.root().addChild(named("group"));
        group->alpha = 0.5;
        group->position = {10, 0};
        SceneNode *leaf = group->addChild(named("leaf"));
        leaf->alpha = 0.4;
        leaf->position = {0, 3};

        const auto items = sceneDrawOrder(scene.root());
        // Two items for two added nodes: the root contributes none, which makes the leaf item 1.
        QCOMPARE(items.size(), std::size_t(2));
        QCOMPARE(items[1].node, leaf);
        // Alpha multiplies down the tree, 0.5 * 0.4, while positions add up to (10, 3).
        QCOMPARE(items[1].alpha, 0.2);
        QVERIFY(near(items[1].transform.map({}), {10, 3}));
    }

    void treeFindsMovesAndRemoves()
    {
        Scene scene;
        SceneNode &world = scene.root();
        SceneNode *parallax = world.addChild(named("sun-parallax"));
        SceneNode *sun = parallax->addChild(named("sun"));
        // Gives a plain "sun" lookup two candidates: the nested one, met first in a depth-first
        // walk, and this direct child.
        world.addChild(named("sun")); // a second "sun" that is not on the path

        QCOMPARE(world.childNode("sun-parallax/sun"), sun);
        QCOMPARE(world.childNode("sun-parallax"), parallax);
        QCOMPARE(world.childNode("sun-parallax/moon"), nullptr);
        // A missing first step ends the lookup with null, even though a "sun" exists elsewhere in
        // the tree.
        QCOMPARE(world.childNode("nothing/sun"), nullptr);
        // A name without a slash is matched against direct children, so the nested sun under
        // sun-parallax is passed over.
        QCOMPARE(world.childNode("sun"), world.children()[1].get()); // the first match

        // Adding a node that has a parent moves it.
        world.addChild(sun->shared_from_this());
        QCOMPARE(sun->parent(), &world);
        QVERIFY(parallax->children().empty());

        // An ancestor cannot go under its descendant.
        sun->addChild(world.shared_from_this());
        // A node cannot become its own child either. Accepting this or the line above would close
        // a cycle of owners, and parent walks would not end.
        sun->addChild(sun->shared_from_this());
        QCOMPARE(world.parent(), nullptr);
        QCOMPARE(sun->parent(), &world);
        QVERIFY(sun->children().empty());

        // The temporary shared pointer dies with this statement, so the tree is again the only
        // owner. Removal therefore destroys the node, and the raw parallax pointer must not be
        // used after it.
        std::weak_ptr<SceneNode> watch = parallax->shared_from_this();
        parallax->removeFromParent();
        QVERIFY(watch.expired());
        // What remains is the second "sun" and the one moved here from sun-parallax.
        QCOMPARE(world.children().size(), std::size_t(2));

        world.removeAllChildren();
        QVERIFY(world.children().empty());
    }

    // The lookups return pointers: null means that the key is absent or that its value is of the
    // other kind, with no conversion between text and number. Callers must test before they
    // dereference.
    void userDataAnswersByKind()
    {
        SceneNode node;
        node.userData["eventID"] = std::string("moon-1");
        node.userData["hitRadius"] = 22.0;
        QCOMPARE(*node.userText("eventID"), std::string("moon-1"));
        QCOMPARE(*node.userNumber("hitRadius"), 22.0);
        QCOMPARE(node.userNumber("eventID"), nullptr);
        QCOMPARE(node.userText("hitRadius"), nullptr);
        QCOMPARE(node.userText("missing"), nullptr);
    }

    // Checks the downcast by node type through a base pointer. A wrong kind gives null, and so
    // does a null input, so callers need no test of their own first.
    void kindsAreToldApart()
    {
        auto shape = std::make_shared<SceneShapeNode>(ScenePath::circle(7));
        SceneNode *asNode = shape.get();
        QVERIFY(nodeAs<SceneShapeNode>(asNode));
        QCOMPARE(nodeAs<SceneSpriteNode>(asNode), nullptr);
        QCOMPARE(nodeAs<SceneLabelNode>(static_cast<SceneNode *>(nullptr)), nullptr);
        // The sprite engine's defaults the layers rely on.
        QCOMPARE(shape->strokeColour, SceneColour::white());
        QCOMPARE(shape->fillColour, SceneColour::clear());
        QCOMPARE(shape->lineWidth, 1.0);
        const SceneLabelNode label;
        QCOMPARE(label.fontSize, 32.0);
        QCOMPARE(label.verticalAlignment, SceneLabelNode::VerticalAlignment::Baseline);
    }

    void pathBoundsCoverPointsAndCircles()
    {
        ScenePath path = ScenePath::polygon({{0, 0}, {58, 12}, {58, -12}});
        QCOMPARE(path.bounds(), (SceneRect{.x = 0, .y = -12, .width = 58, .height = 24}));
        path.addCircle({100, 0}, 3.8);
        // The circle's right edge is 100 + 3.8, while the left edge stays at the polygon's 0.
        QCOMPARE(path.bounds().width, 103.8);
        QCOMPARE(ScenePath().bounds(), SceneRect{});
        // The box is the centre minus and plus the radius: from 2 - 7 = -5 to 2 + 7 = 9, so 14
        // wide. The empty path above yields a zero rectangle.
        QCOMPARE(ScenePath::circle(7, {2, 2}).bounds(), (SceneRect{.x = -5, .y = -5, .width = 14, .height = 14}));
    }
};

QTEST_GUILESS_MAIN(TestSceneNodes)
#include "tst_scene_nodes.moc"
