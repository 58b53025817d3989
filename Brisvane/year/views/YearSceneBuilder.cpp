/*
 * Assembles the year scene from its state: one world node is filled layer by layer, fitted to the
 * camera, then read back for hit targets and celestial texture keys. Later camera changes go
 * through applyYearCamera alone, which finds its nodes by name among the world's direct children.
 * The celestial keys are meant for registerCelestialTextures, which must run before drawing, as a
 * sprite without a registered image is not painted.
 */
#include "YearSceneBuilder.h"

#include "SceneTextureRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNodeKinds.h"
#include "year/YearEventMarks.h"
#include "year/YearLayerContext.h"
#include "year/YearOrbitLayer.h"
#include "year/YearScenePlacement.h"
#include "year/YearSceneState.h"
#include "year/YearSeasonLayer.h"
#include "year/YearSunLayer.h"
#include "year/YearTextureKeys.h"
#include "year/YearTodayMarker.h"
#include "year/textures/CelestialTexture.h"

namespace brisvane {

namespace {

constexpr const char *kWorld = "world";

// Walks the whole subtree and keeps each key once, in the order first met. Keys that
// celestialRequest does not recognise are passed over.
void collectCelestialKeys(const SceneNode &node, QStringList &keys)
{
    if (const auto *sprite = nodeAs<SceneSpriteNode>(&node)) {
        const QString key = QString::fromStdString(sprite->textureKey);
        if (celestialRequest(sprite->textureKey) && !keys.contains(key))
            keys.append(key);
    }
    for (const auto &child : node.children())
        collectCelestialKeys(*child, keys);
}

} // namespace

// A raw pointer into the scene, good only while the scene holds the node; null when no scene was
// built.
SceneNode *YearSceneBuild::world() const { return scene ? scene->root().childNode(kWorld) : nullptr; }

YearSceneBuild buildYearScene(const YearSceneState &state, QSizeF sceneSize, const YearTextMeasurer &measure)
{
    YearSceneBuild build;
    build.scene = std::make_shared<Scene>();
    SceneNode *world = build.scene->root().addChild(std::make_shared<SceneNode>());
    world->name = kWorld;

    const QList<YearLayer> layers = state.layersToBuild(sceneSize);
    // The result still has a scene and an empty world, so callers can use both without a special
    // case, with no targets and no keys.
    if (layers.isEmpty())
        return build;
    const YearSceneInputs &inputs = state.inputs();
    const YearLayerContext context = YearLayerContext::fromState(state, sceneSize);
    const YearScenePlacement placement = context.placement();
    QList<YearHitTarget> eventTargets;
    // Layers join the world in the order the state lists them. The event targets are held back
    // here because they must come last in the target list.
    for (const YearLayer layer : layers) {
        switch (layer) {
        case YearLayer::seasonLight: addSeasonLight(*world, inputs, placement); break;
        case YearLayer::seasonAxes: addSeasonAxes(*world, inputs, placement); break;
        case YearLayer::orbit: addOrbit(*world, inputs, placement); break;
        case YearLayer::sun: addSun(*world, context); break;
        case YearLayer::todayMarker: addTodayMarker(*world, context); break;
        case YearLayer::events: eventTargets = addEvents(*world, inputs.projection->events(), context, measure); break;
        }
    }
    // Runs after the layers are in place, since it looks up the nodes they added.
    applyYearCamera(*world, state.camera());

    // The world holds beams, then the Sun, then the marks: ties break in that order.
    build.hitTargets = seasonBeamHitTargets(*world);
    if (const std::optional<YearHitTarget> sun = sunHitTarget(*world))
        build.hitTargets.append(*sun);
    build.hitTargets.append(eventTargets);
    collectCelestialKeys(*world, build.celestialKeys);
    return build;
}

// Positions and widths are computed from the camera alone, never from the node's earlier values,
// so repeated calls do not add up. Children with other names are left untouched.
void applyYearCamera(SceneNode &world, const YearCamera &camera)
{
    for (const auto &child : world.children()) {
        if (child->name == "sun-parallax") {
            const QPointF at = camera.sunParallaxPosition();
            child->position = ScenePoint{at.x(), at.y()};
        } else if (const std::optional<YearStroke> stroke = strokeFromNodeName(QString::fromStdString(child->name))) {
            if (auto *shape = nodeAs<SceneShapeNode>(child.get()))
                shape->lineWidth = worldWidth(*stroke, camera);
        }
    }
}

// Safe to repeat with the same keys: a texture already held is not painted again, and a key that
// does not parse as a celestial request is skipped.
void registerCelestialTextures(SceneTextureRegistry &registry, const QStringList &keys)
{
    for (const QString &key : keys) {
        if (!registry.image(key).isNull())
            continue;
        if (const std::optional<YearCelestialRequest> request = celestialRequest(key.toStdString()))
            registry.insert(key, celestialTexture(request->fullMoon, request->diameter, request->isSun, request->hue));
    }
}

} // namespace brisvane
