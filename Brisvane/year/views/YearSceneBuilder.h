#pragma once

#include "year/YearHitTest.h"

#include <QSizeF>
#include <QStringList>

#include <memory>

namespace brisvane {

class Scene;
class SceneNode;
class SceneTextureRegistry;
class YearCamera;
class YearSceneState;

// A freshly built year scene: its root holds one "world" node with every layer the state asks
// for, the pointer's targets in the order the world holds their nodes, and the celestial
// texture keys the sprites name.
struct YearSceneBuild
{
    std::shared_ptr<Scene> scene;
    QList<YearHitTarget> hitTargets;
    QStringList celestialKeys;

    SceneNode *world() const;
};

// Builds the world for a scene of `sceneSize` points; empty without a projection or with a
// side of 1 point or less. The nodes already match the state's camera.
YearSceneBuild buildYearScene(const YearSceneState &state, QSizeF sceneSize, const YearTextMeasurer &measure = {});

// Moves the Sun against the pan and keeps the thin lines' width on screen; a camera change
// needs only this, never a rebuild.
void applyYearCamera(SceneNode &world, const YearCamera &camera);

// Paints every celestial texture the keys ask for that the registry does not hold yet.
void registerCelestialTextures(SceneTextureRegistry &registry, const QStringList &keys);

} // namespace brisvane
