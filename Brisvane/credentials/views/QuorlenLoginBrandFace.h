#pragma once

#include "credentials/QuorlenBrandStyle.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace brisvane {
class QuorlenBrandStore;
}

// The sign-in button's artwork as the process's brand store has it: a rounded bar whose rim
// turns, the face, the flag and the wordmark, with their shadows. The button fills the item
// less `shadowMargin` on every side, where the shadows fall. The rim turns at most 15 times a
// second, and only while the item is shown, its window active and motion not reduced. Each
// time it comes on screen, and when its window becomes active again, it asks the store for a
// fresh brand.
class QuorlenLoginBrandFace : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool moving READ isMoving NOTIFY movingChanged)
    Q_PROPERTY(qreal buttonHeight READ buttonHeight NOTIFY brandChanged)
    Q_PROPERTY(qreal shadowMargin READ shadowMargin CONSTANT)

public:
    static constexpr int kFrameIntervalMs = 67; // at most 15 frames a second

    explicit QuorlenLoginBrandFace(QQuickItem *parent = nullptr);

    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduceMotion);
    bool isMoving() const { return m_timer.isActive(); }
    qreal buttonHeight() const;
    static qreal shadowMargin() { return 24; }
    // Degrees; 0 while still.
    double rimAngle() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void reduceMotionChanged();
    void movingChanged();
    void brandChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    bool isShown() const;
    // Follows appearance and the window's activity: restarts the rim, asks for a refresh,
    // starts or stops the clock.
    void reconsider();
    void windowActivityChanged();
    void watch(QQuickWindow *window);
    QRectF buttonRect() const;

    brisvane::QuorlenBrandStore &m_store;
    QPointer<QQuickWindow> m_window;
    QTimer m_timer;
    QElapsedTimer m_origin;
    bool m_reduceMotion = false;
    bool m_shown = false;
    // The still layers, drawn again when the size, the scale or the brand changes.
    QImage m_under;
    QImage m_over;
    QImage m_fallbackFlag;
    QImage m_fallbackWordmark;
};
