/*
 * Shows a Scene as a Qt Quick item, steps it on a timer and turns pointer, wheel and pinch input
 * into camera moves, hover names and selections. Camera moves go through setCamera(), which
 * signals and asks for a repaint; painting and hit testing both convert through YearCoordinates
 * with the same camera, so what is seen is what is hit. updateFrameLoop() alone starts and stops
 * the frame timer, and whatever changes one of its conditions has to call it.
 */
#include "SceneItem.h"

#include "platform/scene/Scene.h"
#include "stories/CalendarLoreEventTitle.h"
#include "year/YearCoordinates.h"
#include "year/YearPointerRules.h"

#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QQuickWindow>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace brisvane {

namespace {

constexpr int kFrameInterval = 16; // milliseconds, about 60 frames a second
// A frame after a long stall steps the scene this far at most, so nothing jumps.
constexpr double kLongestStep = 0.1;
// A zoom counts as ended once the wheel has been still this long.
constexpr int kZoomSettle = 180;

// Seconds since the clock was made. The timer is held by a shared pointer, so copies of the
// returned function keep one common start.
SceneItem::Clock steadyClock()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return static_cast<double>(timer->nsecsElapsed()) / 1e9; };
}

double measureText(const QString &text, double fontSize)
{
    QFont font;
    // A pixel size must be a positive whole number, so a font size of 0.3 is measured at 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize))));
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

SceneItem::SceneItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_textures(SceneTextureRegistry::withSharedTextures())
    , m_painter(m_textures)
    , m_clock(steadyClock())
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setAntialiasing(true);
    setFillColor(Qt::transparent);
    m_frameTimer.setInterval(kFrameInterval);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &SceneItem::stepFrame);
    m_zoomSettle.setSingleShot(true);
    m_zoomSettle.setInterval(kZoomSettle);
    // By the time this fires the timer is no longer active, so the repaint it asks for tells the
    // painter that the zoom is over.
    connect(&m_zoomSettle, &QTimer::timeout, this, [this] { update(); });
    // The base class saw a parent's window before this class existed.
    connect(this, &QQuickItem::windowChanged, this, &SceneItem::watchWindow);
    watchWindow(window());
}

SceneItem::~SceneItem() = default;

// Setting the same pointer again does nothing; a scene rebuilt in place needs sceneRebuilt() to
// drop the painter's cache.
void SceneItem::setScene(std::shared_ptr<Scene> scene)
{
    if (scene == m_scene)
        return;
    m_scene = std::move(scene);
    sceneRebuilt();
    updateFrameLoop();
}

void SceneItem::sceneRebuilt()
{
    m_painter.invalidate();
    update();
}

// Neither repaints nor looks again under the pointer: the hovered hit stays until the next event
// that sets it.
void SceneItem::setHitTargets(QList<YearHitTarget> targets, std::optional<BrisvaneProjection> projection)
{
    m_targets = std::move(targets);
    m_projection = std::move(projection);
}

// The early return also ends the round when a listener writes the same camera back.
void SceneItem::setCamera(const YearCamera &camera)
{
    if (camera == m_camera)
        return;
    m_camera = camera;
    Q_EMIT cameraChanged();
    update();
}

QTransform SceneItem::viewTransform() const
{
    // Read off the one conversion at three points; the map is affine.
    const YearCoordinates coordinates(size(), m_camera);
    const QPointF o = coordinates.map({0, 0}, YearSpace::scene, YearSpace::screen);
    const QPointF x = coordinates.map({1, 0}, YearSpace::scene, YearSpace::screen) - o;
    const QPointF y = coordinates.map({0, 1}, YearSpace::scene, YearSpace::screen) - o;
    // QTransform takes the image of the x axis first, then that of the y axis, then the
    // translation. The origin was subtracted from both axes above, leaving pure directions.
    return {x.x(), x.y(), y.x(), y.y(), o.x(), o.y()};
}

void SceneItem::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : steadyClock();
    // Readings of two clocks cannot be compared, so the last frame is taken anew from the new one.
    m_lastFrame = m_clock();
}

void SceneItem::stepFrame()
{
    const double now = m_clock();
    // A clock that runs backwards gives a step of 0, and a stall of half a second gives 0.1.
    const double dt = std::clamp(now - m_lastFrame, 0.0, kLongestStep);
    m_lastFrame = now;
    if (m_scene)
        m_scene->tick(dt);
    update();
}

void SceneItem::setReduceMotion(bool reduceMotion)
{
    if (reduceMotion == m_reduceMotion)
        return;
    m_reduceMotion = reduceMotion;
    Q_EMIT reduceMotionChanged();
    updateFrameLoop();
}

void SceneItem::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    Q_EMIT pausedChanged();
    updateFrameLoop();
}

void SceneItem::setSunTitle(const QString &title)
{
    if (title == m_sunTitle)
        return;
    m_sunTitle = title;
    Q_EMIT sunTitleChanged();
}

void SceneItem::updateFrameLoop()
{
    const bool run = m_scene && frameLoopRuns(isVisible(), m_window && m_window->isActive(), m_reduceMotion, m_paused);
    if (run == m_frameTimer.isActive())
        return;
    if (run) {
        // Starts counting from now; otherwise the first frame after a pause would take the time
        // spent stopped as its step, up to the 0.1 limit.
        m_lastFrame = m_clock();
        m_frameTimer.start();
    } else {
        m_frameTimer.stop();
    }
    Q_EMIT runningChanged();
}

void SceneItem::watchWindow(QQuickWindow *window)
{
    // Without this, the former window would go on driving the frame loop after the item has moved
    // to another one.
    disconnect(m_activeConnection);
    m_window = window;
    if (window)
        m_activeConnection = connect(window, &QWindow::activeChanged, this, &SceneItem::updateFrameLoop);
    updateFrameLoop();
}

void SceneItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged)
        updateFrameLoop();
}

void SceneItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The cache depends on the size, not on the position, so merely moving the item keeps it.
    if (newGeometry.size() != oldGeometry.size())
        m_painter.invalidate();
}

void SceneItem::paint(QPainter *painter)
{
    if (!m_scene || width() <= 0 || height() <= 0)
        return;
    // The last argument is true while a zoom is still settling.
    m_painter.paintCached(*painter, *m_scene, viewTransform(), size(), m_zoomSettle.isActive());
}

std::optional<YearHit> SceneItem::hitAt(QPointF itemPoint) const
{
    // The inverse of the mapping behind viewTransform(), taking the pointer back into scene
    // points, the space the targets are tested in.
    const QPointF scenePoint = YearCoordinates(size(), m_camera).map(itemPoint, YearSpace::screen, YearSpace::scene);
    return hitTest(scenePoint, m_targets, m_projection, m_camera.scale(), measureText);
}

void SceneItem::setHovered(std::optional<YearHit> hit)
{
    QString name;
    if (hit) {
        const std::optional<QString> title = m_hitTitle ? m_hitTitle(*hit) : std::nullopt;
        // A title from the m_hitTitle hook wins; failing that, the Sun takes m_sunTitle and an
        // event its lore title.
        name = title ? *title : hit->kind == YearHit::Kind::sun ? m_sunTitle : loreEventTitle(hit->event, false);
    }
    // Compared before the hit is moved into the member. The name counts too, so a changed title
    // for the same hit is also signalled.
    const bool changed = hit != m_hovered || name != m_hoveredName;
    m_hovered = std::move(hit);
    m_hoveredName = name;
    if (changed)
        Q_EMIT hoveredChanged();
}

void SceneItem::zoomAt(double factor, QPointF anchor)
{
    YearCamera next = m_camera;
    next.zoom(factor, anchor, size());
    // Each step restarts the countdown, so a run of wheel steps counts as one zoom. It starts
    // before the camera changes, so listeners to that change already find the zoom under way.
    m_zoomSettle.start();
    setCamera(next);
}

void SceneItem::mousePressEvent(QMouseEvent *event)
{
    forceActiveFocus(Qt::MouseFocusReason);
    m_pressedAt = event->position();
    m_previous = event->position();
    m_dragged = false;
    event->accept();
}

void SceneItem::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click of the pair has selected already; this one only resets the camera.
    setCamera(YearCamera());
    // Treats the gesture as a drag, so the release that ends it does not select again.
    m_dragged = true;
    event->accept();
}

void SceneItem::mouseMoveEvent(QMouseEvent *event)
{
    // There is no previous point unless a button press came first, and then there is nothing to
    // pan from.
    if (!m_previous)
        return;
    const QPointF p = event->position();
    // Once set, the flag lasts until the next press, so dragging back to the start does not turn
    // into a click. Smaller moves pan but still select on release.
    if (m_pressedAt && movedBeyondClick(*m_pressedAt, p))
        m_dragged = true;
    // Every move pans, so the picture follows the pointer from the first point.
    YearCamera next = m_camera;
    next.pan(QSizeF(p.x() - m_previous->x(), p.y() - m_previous->y()));
    setCamera(next);
    m_previous = p;
    setHovered(std::nullopt);
    event->accept();
}

void SceneItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragged && m_pressedAt) {
        if (const std::optional<YearHit> hit = hitAt(event->position()))
            Q_EMIT selected(*hit);
    }
    // Clearing both points ends the gesture; a later move finds no previous point and leaves the
    // camera alone.
    m_pressedAt.reset();
    m_previous.reset();
    event->accept();
}

void SceneItem::hoverMoveEvent(QHoverEvent *event)
{
    // Like the rest of the desktop, only the active window reports what lies under the pointer.
    if (m_window && m_window->isActive())
        setHovered(hitAt(event->position()));
}

void SceneItem::hoverLeaveEvent(QHoverEvent *) { setHovered(std::nullopt); }

void SceneItem::wheelEvent(QWheelEvent *event)
{
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    if (scrollAction(!event->pixelDelta().isNull(), control) == ScrollAction::pan) {
        YearCamera next = m_camera;
        next.pan(QSizeF(event->pixelDelta().x(), event->pixelDelta().y()));
        setCamera(next);
    } else {
        zoomAt(wheelZoomFactor(event->angleDelta().y()), event->position());
    }
    // The content has shifted under a resting pointer, so the old hover no longer holds; the next
    // hover move finds the new one.
    setHovered(std::nullopt);
    event->accept();
}

bool SceneItem::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture's position is in Qt Quick scene coordinates, not those of m_scene, while
            // zoomAt() expects an anchor in item coordinates.
            zoomAt(pinchZoomFactor(gesture->value()), mapFromScene(gesture->scenePosition()));
            event->accept();
            return true;
        }
    }
    // Other gestures, and all other events, must reach the base class, which hands mouse, wheel
    // and hover events to the handlers above.
    return QQuickPaintedItem::event(event);
}

} // namespace brisvane
