/*
 * Turns a projection and a few settings into a drawn year scene and hands it, with its clickable
 * targets, to a scene item. Changes to these inputs or to the item's size start a zero-length
 * timer; its timeout runs rebuildNow, which compares inputs and size with the last build before
 * building again. Camera changes skip that path and adjust the world node of the scene already
 * built. Clicks and hover titles share one mapping from hit to story topic.
 */
#include "YearWheelScene.h"

#include "SceneItem.h"
#include "YearSceneBuilder.h"
#include "calendars/BrisvaneModel.h"
#include "platform/scene/Scene.h"
#include "stories/CalendarLoreLookup.h"
#include "stories/CalendarLoreOpener.h"
#include "year/YearSunLayer.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace brisvane {

namespace {

// A hovered object without a story is named by its own title rather than as a missing
// story; the Sun's is the name of its article.
const QString kSunTitle = QStringLiteral("Sol");

// Handed to buildYearScene as its way to measure text. Pixel sizes are whole and must be above
// zero, so 11.6 is measured at 12, and 0.3, which rounds to 0, at 1.
double measureText(const QString &text, double fontSize)
{
    QFont font;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize))));
    return QFontMetricsF(font).horizontalAdvance(text);
}

// Disconnects by stored handle, so other connections to the same sender stay.
void dropAll(QList<QMetaObject::Connection> &connections)
{
    for (const auto &c : std::as_const(connections))
        QObject::disconnect(c);
    connections.clear();
}

} // namespace

YearWheelScene::YearWheelScene(QObject *parent)
    : QObject(parent)
{
    // Width and height arrive one after the other, and the inputs often together.
    m_pending.setSingleShot(true);
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &YearWheelScene::rebuildNow);
}

YearWheelScene::~YearWheelScene() = default;

void YearWheelScene::setModel(BrisvaneModel *model)
{
    if (model == m_model)
        return;
    dropAll(m_modelConnections);
    m_model = model;
    if (model)
        m_modelConnections << connect(model, &BrisvaneModel::projectionChanged, this, &YearWheelScene::schedule);
    Q_EMIT modelChanged();
    schedule();
}

void YearWheelScene::setWheel(SceneItem *wheel)
{
    if (wheel == m_wheel)
        return;
    dropAll(m_wheelConnections);
    m_wheel = wheel;
    // A new item has no scene yet. With unchanged inputs and a size equal to the old item's, say
    // 400 by 400, rebuildNow would return early and leave it empty; the invalid size rules that
    // out.
    m_builtSize = QSizeF();
    if (wheel) {
        wheel->setSunTitle(kSunTitle);
        // The lookup may have been set before there was an item to take it.
        setLoreLookup(m_lookup);
        m_wheelConnections << connect(wheel, &QQuickItem::widthChanged, this, &YearWheelScene::schedule);
        m_wheelConnections << connect(wheel, &QQuickItem::heightChanged, this, &YearWheelScene::schedule);
        m_wheelConnections << connect(wheel, &SceneItem::cameraChanged, this, &YearWheelScene::cameraMoved);
        m_wheelConnections << connect(wheel, &SceneItem::selected, this, &YearWheelScene::open);
    }
    Q_EMIT wheelChanged();
    schedule();
}

void YearWheelScene::setFullMoonHue(const QString &raw)
{
    if (raw == m_hueRaw)
        return;
    m_hueRaw = raw;
    Q_EMIT fullMoonHueChanged();
    schedule();
}

void YearWheelScene::setReduceMotion(bool reduceMotion)
{
    if (reduceMotion == m_reduceMotion)
        return;
    m_reduceMotion = reduceMotion;
    Q_EMIT reduceMotionChanged();
    schedule();
}

void YearWheelScene::setLoreOpener(CalendarLoreOpener *opener) { m_opener = opener; }

void YearWheelScene::setLoreLookup(const CalendarLoreLookup *lookup)
{
    m_lookup = lookup;
    // The function keeps the bare pointer, so the lookup has to outlive its use by the item.
    if (m_wheel)
        m_wheel->setHitTitle(m_lookup ? SceneItem::HitTitle([lookup](const YearHit &hit) -> std::optional<QString> {
            const auto story = lookup->story(topic(hit));
            return story ? std::optional(story->title) : std::nullopt;
        })
                                      : SceneItem::HitTitle());
}

void YearWheelScene::schedule() { m_pending.start(); }

void YearWheelScene::rebuildNow()
{
    // A direct call takes the place of the waiting one, which would otherwise run again.
    m_pending.stop();
    if (!m_wheel || !m_model || !m_model->projection())
        return;
    const BrisvaneFullMoonHue hue = fullMoonHue::fromString(m_hueRaw).value_or(BrisvaneFullMoonHue::defaultHue);
    // The year view never marks an event as selected.
    const bool changed = m_state.update(*m_model->projection(), std::nullopt, m_reduceMotion, hue);
    const QSizeF size = m_wheel->size();
    if (!changed && size == m_builtSize && m_scene)
        return;
    // The item holds the current pan and zoom; copying it first keeps a rebuild from jumping back
    // to an older view.
    m_state.camera() = m_wheel->camera();
    YearSceneBuild build = buildYearScene(m_state, size, measureText);
    registerCelestialTextures(m_wheel->textures(), build.celestialKeys);
    m_scene = build.scene;
    m_builtSize = size;
    m_wheel->setHitTargets(std::move(build.hitTargets), m_state.inputs().projection);
    m_wheel->setScene(m_scene);
    ++m_rebuilds;
    Q_EMIT rebuilt();
}

void YearWheelScene::cameraMoved()
{
    if (!m_wheel)
        return;
    m_state.camera() = m_wheel->camera();
    // Before the first build there is nothing to move, and rebuildNow reads the camera itself.
    SceneNode *world = m_scene ? m_scene->root().childNode("world") : nullptr;
    if (!world)
        return;
    applyYearCamera(*world, m_state.camera());
    // The Sun's target moved with its parallax; the rest stay where they were built.
    QList<YearHitTarget> targets = m_wheel->hitTargets();
    // Read after applyYearCamera, since it takes the Sun's place from the moved world.
    const std::optional<YearHitTarget> sun = sunHitTarget(*world);
    for (YearHitTarget &target : targets) {
        if (target.kind == YearHitTarget::Kind::sun && sun)
            target = *sun;
    }
    m_wheel->setHitTargets(std::move(targets), m_state.inputs().projection);
}

CalendarLoreTopic YearWheelScene::topic(const YearHit &hit)
{
    if (hit.kind == YearHit::Kind::sun)
        return CalendarLoreTopic::article(QStringLiteral("sol"));
    return CalendarLoreTopic::event(hit.event);
}

void YearWheelScene::open(const YearHit &hit)
{
    if (m_opener)
        m_opener->openLore(topic(hit));
}

} // namespace brisvane
