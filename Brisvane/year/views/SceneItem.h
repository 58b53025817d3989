#pragma once

#include "ScenePainter.h"
#include "SceneTextureRegistry.h"
#include "year/YearCamera.h"
#include "year/YearHitTest.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace brisvane {

class Scene;

// Draws a retained scene through the year camera and turns the pointer into camera moves and
// two reports: what is under the pointer, and what a click selected. The scene's owner builds
// its nodes, registers their textures and hands over the hit targets; the item never changes
// the scene's nodes, only ticks it while it runs.
class SceneItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY cameraChanged)
    Q_PROPERTY(QString sunTitle READ sunTitle WRITE setSunTitle NOTIFY sunTitleChanged)
    Q_PROPERTY(QString hoveredName READ hoveredName NOTIFY hoveredChanged)

public:
    using Clock = std::function<double()>; // seconds, never going back

    explicit SceneItem(QQuickItem *parent = nullptr);
    ~SceneItem() override;

    void setScene(std::shared_ptr<Scene> scene);
    Scene *scene() const { return m_scene.get(); }
    // The scene's nodes were replaced: baked glows and the still picture are made again.
    void sceneRebuilt();
    SceneTextureRegistry &textures() { return m_textures; }
    void setHitTargets(QList<YearHitTarget> targets, std::optional<BrisvaneProjection> projection);
    const QList<YearHitTarget> &hitTargets() const { return m_targets; }

    const YearCamera &camera() const { return m_camera; }
    void setCamera(const YearCamera &camera);
    // Scene points to the item's pixels for the current size and camera.
    QTransform viewTransform() const;

    void setClock(Clock clock);
    // One frame: ticks the scene by the time since the last frame and asks for a repaint.
    void stepFrame();

    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduceMotion);
    bool paused() const { return m_paused; }
    void setPaused(bool paused);
    bool running() const { return m_frameTimer.isActive(); }
    double zoom() const { return m_camera.scale(); }
    QString sunTitle() const { return m_sunTitle; }
    void setSunTitle(const QString &title);
    // The name a hovered target shows in place of its own (the Sun's title or the event's).
    using HitTitle = std::function<std::optional<QString>(const YearHit &)>;
    void setHitTitle(HitTitle title) { m_hitTitle = std::move(title); }
    QString hoveredName() const { return m_hoveredName; }
    const std::optional<YearHit> &hoveredHit() const { return m_hovered; }
    std::optional<YearHit> hitAt(QPointF itemPoint) const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void selected(const brisvane::YearHit &hit);
    void hoveredChanged();
    void cameraChanged();
    void reduceMotionChanged();
    void pausedChanged();
    void runningChanged();
    void sunTitleChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void setHovered(std::optional<YearHit> hit);
    void zoomAt(double factor, QPointF anchor);
    void updateFrameLoop();
    void watchWindow(QQuickWindow *window);

    std::shared_ptr<Scene> m_scene;
    SceneTextureRegistry m_textures;
    ScenePainter m_painter;
    YearCamera m_camera;
    QList<YearHitTarget> m_targets;
    std::optional<BrisvaneProjection> m_projection;

    QTimer m_frameTimer;
    QTimer m_zoomSettle;
    Clock m_clock;
    double m_lastFrame = 0;
    bool m_reduceMotion = false;
    bool m_paused = false;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_activeConnection;

    std::optional<QPointF> m_pressedAt;
    std::optional<QPointF> m_previous;
    bool m_dragged = false;
    std::optional<YearHit> m_hovered;
    QString m_hoveredName;
    HitTitle m_hitTitle;
    QString m_sunTitle;
};

} // namespace brisvane
