#pragma once

#include "SceneTextureRegistry.h"
#include "platform/scene/SceneDrawOrder.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QTransform>

#include <utility>
#include <vector>

class QPainter;

namespace brisvane {

class Scene;
class SceneShapeNode;
class SceneSpriteNode;
class SceneLabelNode;
class ParticleEmitter;

// Draws a retained scene with QPainter. `view` maps scene points to the painter's logical
// pixels.
// Glows are baked once per rebuild. Each long run of the draw order that cannot move (no action
// on a node or above it, no particles) is kept in an image that pans and scales with the
// camera and is drawn again only after a rebuild, at the end of a zoom, or when a pan leaves
// its margin; the rest is drawn every frame, between those images, so the order holds.
class ScenePainter
{
public:
    explicit ScenePainter(SceneTextureRegistry &textures);

    // The scene's nodes were replaced: forget the baked glows and the still picture.
    void invalidate();

    // Everything, without the still picture.
    void paint(QPainter &painter, const Scene &scene, const QTransform &view);
    // With the still picture; `zooming` lets a picture made at another scale stand in.
    void paintCached(QPainter &painter, const Scene &scene, const QTransform &view, QSizeF viewport, bool zooming);

    // The runs of at least `shortest` items that cannot move, as [from, to) index pairs.
    using Run = std::pair<std::size_t, std::size_t>;
    static std::vector<Run> stillRuns(const std::vector<SceneDrawItem> &items, std::size_t shortest);
    // How many times the still pictures have been drawn; tests see them follow the rules above.
    int stillRenders() const { return m_stillRenders; }

private:
    void paintItems(QPainter &painter, const std::vector<SceneDrawItem> &items, std::size_t from, std::size_t to,
                    const QTransform &view);
    void paintShape(QPainter &painter, const SceneShapeNode &shape, const QTransform &t);
    void paintSprite(QPainter &painter, const SceneSpriteNode &sprite, const QTransform &t);
    void paintLabel(QPainter &painter, const SceneLabelNode &label, const QTransform &t);
    void paintParticles(QPainter &painter, const ParticleEmitter &emitter, const QTransform &view, double alpha);
    bool stillPictureFits(const std::vector<SceneDrawItem> &items, const QTransform &view, QSizeF viewport, qreal dpr,
                          bool zooming) const;
    void renderStillPicture(const std::vector<SceneDrawItem> &items, const QTransform &view, QSizeF viewport, qreal dpr);

    struct Glow
    {
        QImage image;
        QRectF rect; // in the node's space
    };
    const Glow &glowFor(const SceneShapeNode &shape, const QTransform &t);

    SceneTextureRegistry &m_textures;
    QHash<const SceneShapeNode *, Glow> m_glows;

    struct StillRun
    {
        Run items;
        const SceneNode *first = nullptr; // the draw order must still hold these two
        const SceneNode *after = nullptr;
        QImage image;
    };
    std::vector<StillRun> m_still;
    QSizeF m_stillSize; // logical size of every still image
    qreal m_stillRatio = 1;
    QTransform m_stillView; // scene to the still pictures' logical pixels
    QTransform m_stillCamera; // the view they were made for
    bool m_stillValid = false;
    int m_stillRenders = 0;
};

} // namespace brisvane
