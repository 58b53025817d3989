/*
 * Turns a scene into QPainter calls. The scene is flattened into a draw order, and paintItems
 * walks a span of it, handing each node to the routine for its kind. paintCached adds reuse on
 * top: it tests the still images against the current order and view, renders them again through
 * the same paintItems when they do not fit, then alternates images with directly drawn spans.
 * Transforms compose left to right, so in a * b a point goes through a first. Glows and still
 * images outlive a frame, so invalidate() must run whenever the scene's nodes are replaced.
 */
#include "ScenePainter.h"

#include "GlowBlur.h"
#include "platform/scene/ParticleEmitter.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNodeKinds.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace brisvane {

namespace {

// The still picture reaches this far beyond each side of the view, so a pan reuses it.
constexpr double kStillMargin = 0.25;
// Shorter runs are drawn every frame: an image of the whole view costs more than a few nodes.
constexpr std::size_t kShortestStillRun = 16;
// Baked glows stay small whatever the zoom; they are soft anyway.
constexpr int kGlowMaxSide = 512;

QTransform toQt(const SceneTransform &t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }

QColor toQt(const SceneColour &c)
{
    return QColor::fromRgbF(static_cast<float>(std::clamp(c.red, 0.0, 1.0)), static_cast<float>(std::clamp(c.green, 0.0, 1.0)),
                            static_cast<float>(std::clamp(c.blue, 0.0, 1.0)), static_cast<float>(std::clamp(c.alpha, 0.0, 1.0)));
}

QPainter::CompositionMode compositionFor(SceneBlendMode mode)
{
    // Plus is QPainter's additive mode on the raster images the item paints into.
    return mode == SceneBlendMode::Add ? QPainter::CompositionMode_Plus : QPainter::CompositionMode_SourceOver;
}

QPainterPath toQt(const ScenePath &path)
{
    QPainterPath out;
    for (const ScenePath::Element &e : path.elements()) {
        switch (e.step) {
        case ScenePath::Step::MoveTo: out.moveTo(e.point.x, e.point.y); break;
        case ScenePath::Step::LineTo: out.lineTo(e.point.x, e.point.y); break;
        case ScenePath::Step::Close: out.closeSubpath(); break;
        case ScenePath::Step::Circle: out.addEllipse(QPointF(e.point.x, e.point.y), e.radius, e.radius); break;
        }
    }
    return out;
}

// Images are drawn top row up in the scene's y-up space.
const QTransform kFlip(1, 0, 0, -1, 0, 0);

// A node inherits its ancestors' transforms, so an action or movedByOwner flag anywhere up to the
// root counts: one moving parent takes its whole subtree out of the still images.
bool mayMove(const SceneNode &node)
{
    if (node.kind() == SceneNode::Kind::Emitter)
        return true;
    for (const SceneNode *n = &node; n; n = n->parent()) {
        if (n->hasActions() || n->movedByOwner)
            return true;
    }
    return false;
}

// Length scale of the transform, the root of its area factor. Doubling both axes gives a
// determinant of 4 and a scale of 2. Mirroring makes the determinant negative, hence abs();
// rotation changes nothing.
double scaleOf(const QTransform &t) { return std::sqrt(std::abs(t.determinant())); }

} // namespace

ScenePainter::ScenePainter(SceneTextureRegistry &textures)
    : m_textures(textures)
{
}

void ScenePainter::invalidate()
{
    // The map is keyed by node address, and a new node can be allocated where an old one was, so a
    // leftover entry could hand it another shape's glow.
    m_glows.clear();
    m_stillValid = false;
}

// Skips movable items and measures each stretch between them. With S for still and M for movable,
// the order S S M S S S and a shortest of 3 give the single run [3, 6); the first two items are
// left for direct drawing.
std::vector<ScenePainter::Run> ScenePainter::stillRuns(const std::vector<SceneDrawItem> &items, std::size_t shortest)
{
    std::vector<Run> runs;
    std::size_t i = 0;
    while (i < items.size()) {
        if (mayMove(*items[i].node)) {
            ++i;
            continue;
        }
        const std::size_t from = i;
        while (i < items.size() && !mayMove(*items[i].node))
            ++i;
        if (i - from >= std::max<std::size_t>(1, shortest))
            runs.emplace_back(from, i);
    }
    return runs;
}

void ScenePainter::paint(QPainter &painter, const Scene &scene, const QTransform &view)
{
    const std::vector<SceneDrawItem> items = sceneDrawOrder(scene.root());
    paintItems(painter, items, 0, items.size(), view);
}

void ScenePainter::paintCached(QPainter &painter, const Scene &scene, const QTransform &view, QSizeF viewport, bool zooming)
{
    const std::vector<SceneDrawItem> items = sceneDrawOrder(scene.root());
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    if (!stillPictureFits(items, view, viewport, dpr, zooming))
        renderStillPicture(items, view, viewport, dpr);

    const QTransform saved = painter.transform();
    // Takes a still image's logical pixels back to the scene, then through the current view and
    // the painter's own transform. Right after a render for an 800 by 600 view this shifts by
    // (-200, -150), which puts the margin outside the view; after a pan of 30 to the right it
    // shifts by (-170, -150).
    const QTransform still = m_stillView.inverted() * view * saved;
    // Index of the first item not drawn yet. Spans between images, short still runs included, are
    // painted directly, so nothing is drawn twice or out of turn.
    std::size_t next = 0;
    for (const StillRun &run : m_still) {
        paintItems(painter, items, next, run.items.first, view);
        painter.setTransform(still);
        painter.drawImage(QPointF(0, 0), run.image);
        // paintItems takes the painter's current transform as its base, so the image's transform
        // must not be left in place.
        painter.setTransform(saved);
        next = run.items.second;
    }
    paintItems(painter, items, next, items.size(), view);
}

bool ScenePainter::stillPictureFits(const std::vector<SceneDrawItem> &items, const QTransform &view, QSizeF viewport, qreal dpr,
                                    bool zooming) const
{
    if (!m_stillValid || m_stillRatio != dpr)
        return false;
    for (const StillRun &run : m_still) {
        // The size test comes first to keep the index after it in range. A run that reached the
        // end of the order has a null `after`, so an item added behind it also fails the match.
        if (items.size() < run.items.second || items[run.items.first].node != run.first)
            return false;
        if ((run.items.second < items.size() ? items[run.items.second].node : nullptr) != run.after)
            return false;
    }
    // Once zooming is over, a changed scale forces a fresh render in place of the stretched
    // images. During a zoom the containment test below still applies: zooming out about the centre
    // to less than two thirds of the rendered scale shows more than the picture's 1.5 view widths.
    if (!zooming && !qFuzzyCompare(scaleOf(view), scaleOf(m_stillCamera)))
        return false;
    // The view must lie inside the picture, seen through the camera it was made for.
    const QRectF shown = (view.inverted() * m_stillView).mapRect(QRectF(QPointF(0, 0), viewport));
    const QRectF held(QPointF(0, 0), m_stillSize);
    // For an 800 wide view the picture is 1200 wide and the view first sits at 200 to 1000, so a
    // pan of 200 either way still fits. The extra half pixel absorbs rounding in the inverted
    // transform.
    return held.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown);
}

void ScenePainter::renderStillPicture(const std::vector<SceneDrawItem> &items, const QTransform &view, QSizeF viewport, qreal dpr)
{
    const QSizeF margin(viewport.width() * kStillMargin, viewport.height() * kStillMargin);
    const QSizeF size = viewport + 2 * margin;
    m_stillSize = size;
    m_stillRatio = dpr;
    // Scene to view, then moved by the margin, so the view's top left corner lands that far inside
    // the picture.
    m_stillView = view * QTransform::fromTranslate(margin.width(), margin.height());
    m_stillCamera = view;
    m_still.clear();
    for (const Run &run : stillRuns(items, kShortestStillRun)) {
        // A logical 1200 by 900 at ratio 2 makes 2400 by 1800 pixels. The floor of 1 by 1 matters
        // for an empty viewport, since a zero-sized QImage is null and cannot be painted on.
        StillRun still{.items = run,
                       .first = items[run.first].node,
                       .after = run.second < items.size() ? items[run.second].node : nullptr,
                       .image = QImage((size * dpr).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied)};
        // With the ratio set, the painter below works in logical pixels, the unit m_stillView maps
        // to.
        still.image.setDevicePixelRatio(dpr);
        still.image.fill(Qt::transparent);
        QPainter p(&still.image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        paintItems(p, items, run.first, run.second, m_stillView);
        // The painter must let go of the image before it is moved into the list.
        p.end();
        m_still.push_back(std::move(still));
    }
    m_stillValid = true;
    ++m_stillRenders;
}

// Paints items [from, to). The transform the painter arrives with is put back at the end, with
// full opacity and normal blending, because the next span or still image relies on all three.
void ScenePainter::paintItems(QPainter &painter, const std::vector<SceneDrawItem> &items, std::size_t from, std::size_t to,
                              const QTransform &view)
{
    const QTransform base = painter.transform();
    for (std::size_t i = from; i < to; ++i) {
        const SceneDrawItem &item = items[i];
        if (item.alpha <= 0)
            continue;
        // Node to scene, scene to view, then the transform the painter already had.
        const QTransform t = toQt(item.transform) * view * base;
        painter.setOpacity(std::min(1.0, item.alpha));
        // An emitter gets the view instead of `t`, since its particles live in a space of their
        // own, and the alpha, which it combines with each particle's.
        if (auto *shape = nodeAs<SceneShapeNode>(item.node))
            paintShape(painter, *shape, t);
        else if (auto *sprite = nodeAs<SceneSpriteNode>(item.node))
            paintSprite(painter, *sprite, t);
        else if (auto *label = nodeAs<SceneLabelNode>(item.node))
            paintLabel(painter, *label, t);
        else if (auto *emitter = nodeAs<ParticleEmitter>(item.node))
            paintParticles(painter, *emitter, view * base, item.alpha);
    }
    painter.setTransform(base);
    painter.setOpacity(1);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Bakes the glow on first use and returns the same image until invalidate(), whatever the later
// zoom. The reference points into the hash and may not survive another insertion, so use it before
// asking for the next glow.
const ScenePainter::Glow &ScenePainter::glowFor(const SceneShapeNode &shape, const QTransform &t)
{
    if (auto found = m_glows.constFind(&shape); found != m_glows.constEnd())
        return *found;
    Glow glow;
    const SceneRect b = shape.path.bounds();
    // Room for the stroke and its blur. With a line width of 2 and a glow width of 4 the spread is
    // 9; the pen below is 6 wide and reaches 3 out, leaving 6 for the blur.
    const double spread = shape.lineWidth / 2 + shape.glowWidth * 2;
    glow.rect = QRectF(b.x, b.y, b.width, b.height).adjusted(-spread, -spread, spread, spread);
    // Baked at the scale the node is first seen, at most kGlowMaxSide pixels a side.
    const double longest = std::max(glow.rect.width(), glow.rect.height());
    // A glow 300 units long seen at scale 2 would need 600 pixels, so k drops to 512 / 300, about
    // 1.71. The floor of 0.05 keeps k above zero under a collapsed transform.
    const double k = std::min(std::max(scaleOf(t), 0.05), kGlowMaxSide / std::max(longest, 1.0));
    glow.image =
        QImage(QSize(std::max(1, int(std::ceil(glow.rect.width() * k))), std::max(1, int(std::ceil(glow.rect.height() * k)))),
               QImage::Format_ARGB32_Premultiplied);
    glow.image.fill(Qt::transparent);
    {
        QPainter p(&glow.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(k, k);
        // QPainter applies the latest call first: points move so the rect's corner is at the
        // origin, then scale into pixels.
        p.translate(-glow.rect.left(), -glow.rect.top());
        p.setPen(QPen(toQt(shape.strokeColour), shape.lineWidth + shape.glowWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(toQt(shape.path));
    }
    // The blur is given in image pixels: a glow width of 4 at k 1.5 becomes 6.
    glow.image = blurred(glow.image, static_cast<int>(std::lround(shape.glowWidth * k)));
    return *m_glows.insert(&shape, std::move(glow));
}

// The glow goes down first so the sharp fill and stroke land on top of it.
void ScenePainter::paintShape(QPainter &painter, const SceneShapeNode &shape, const QTransform &t)
{
    if (shape.path.isEmpty())
        return;
    if (shape.glowWidth > 0 && shape.strokeColour.alpha > 0) {
        const Glow &glow = glowFor(shape, t);
        painter.setTransform(t);
        // Screen brightens what lies below without ever going past white.
        painter.setCompositionMode(QPainter::CompositionMode_Screen);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Needs no kFlip: the glow was baked from the path's own coordinates, so its first row
        // already belongs to the rect's smallest y. Drawing into the rect also undoes the baking
        // scale.
        painter.drawImage(glow.rect, glow.image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setTransform(t);
    // Set on or off for each shape, because the painter keeps the hint left by the node before.
    painter.setRenderHint(QPainter::Antialiasing, shape.antialiased);
    painter.setBrush(shape.fillColour.alpha > 0 ? QBrush(toQt(shape.fillColour)) : QBrush(Qt::NoBrush));
    if (shape.strokeColour.alpha > 0 && shape.lineWidth > 0)
        painter.setPen(QPen(toQt(shape.strokeColour), shape.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        painter.setPen(Qt::NoPen);
    painter.drawPath(toQt(shape.path));
}

void ScenePainter::paintSprite(QPainter &painter, const SceneSpriteNode &sprite, const QTransform &t)
{
    // A key the registry does not hold gives a null image, and the sprite is left out.
    const QImage image =
        m_textures.tinted(QString::fromStdString(sprite.textureKey), toQt(sprite.colour), sprite.colourBlendFactor);
    if (image.isNull() || sprite.size.width <= 0 || sprite.size.height <= 0)
        return;
    const double w = sprite.size.width;
    const double h = sprite.size.height;
    painter.setTransform(kFlip * t);
    painter.setCompositionMode(compositionFor(sprite.blendMode));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The anchor is a fraction of the size measured from the bottom left, while y here runs
    // downward. A 40 by 20 sprite anchored at (0.5, 0.5) gets the rect (-20, -10, 40, 20); with
    // anchor y 0 the top is -20, so it stands on the node's position.
    painter.drawImage(QRectF(-sprite.anchor.x * w, -(1 - sprite.anchor.y) * h, w, h), image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void ScenePainter::paintLabel(QPainter &painter, const SceneLabelNode &label, const QTransform &t)
{
    if (label.text.empty() || label.fontSize <= 0)
        return;
    QFont font;
    if (!label.fontName.empty())
        font.setFamily(QString::fromStdString(label.fontName));
    // Font pixel sizes are whole and must be positive, so 0.3 becomes 1 instead of rounding to 0.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(label.fontSize))));
    const QString text = QString::fromStdString(label.text);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    double x = 0;
    switch (label.horizontalAlignment) {
    case SceneLabelNode::HorizontalAlignment::Left: break;
    case SceneLabelNode::HorizontalAlignment::Centre: x = -width / 2; break;
    case SceneLabelNode::HorizontalAlignment::Right: x = -width; break;
    }
    // In the flipped space y grows downward, so the baseline's y is measured that way.
    double baseline = 0;
    // With ascent 12 and descent 4, Centre puts the baseline at 4, so the text spans -8 to 8. Top
    // hangs the text below the node's position and Bottom rests it above.
    switch (label.verticalAlignment) {
    case SceneLabelNode::VerticalAlignment::Baseline: break;
    case SceneLabelNode::VerticalAlignment::Centre: baseline = (metrics.ascent() - metrics.descent()) / 2; break;
    case SceneLabelNode::VerticalAlignment::Top: baseline = metrics.ascent(); break;
    case SceneLabelNode::VerticalAlignment::Bottom: baseline = -metrics.descent(); break;
    }
    painter.setTransform(kFlip * t);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(toQt(label.fontColour));
    painter.drawText(QPointF(x, baseline), text);
}

void ScenePainter::paintParticles(QPainter &painter, const ParticleEmitter &emitter, const QTransform &view, double alpha)
{
    if (emitter.particles().empty())
        return;
    const QImage image = m_textures.tinted(QString::fromStdString(emitter.particleTexture), toQt(emitter.particleColour),
                                           emitter.particleColourBlendFactor);
    if (image.isNull())
        return;
    // Logical size: a 64 pixel texture with ratio 2 is 32 units wide at particle scale 1.
    const QSizeF size = QSizeF(image.size()) / image.devicePixelRatio();
    const QRectF rect(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    const QTransform space = toQt(emitter.particleSpace().sceneTransform()) * view;
    painter.setCompositionMode(compositionFor(emitter.particleBlendMode));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const SceneParticle &particle : emitter.particles()) {
        // Replaces the opacity paintItems set, so the emitter's alpha is multiplied in here: 0.5
        // times a particle's 0.4 gives 0.2.
        const double a = std::clamp(alpha * particle.alpha, 0.0, 1.0);
        if (a <= 0 || particle.scale <= 0)
            continue;
        // The image is flipped and scaled, turned about its own centre, and only then moved.
        // Moving it before the rotation would swing it around the origin of the particle space.
        QTransform local = kFlip;
        local.scale(particle.scale, particle.scale);
        local *= QTransform().rotateRadians(particle.rotation);
        local *= QTransform::fromTranslate(particle.position.x, particle.position.y);
        painter.setTransform(local * space);
        painter.setOpacity(a);
        painter.drawImage(rect, image);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace brisvane
