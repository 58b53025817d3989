/*
 * Paints the sign-in button from the shared store in three layers: a kept image of the shadows,
 * the rim drawn afresh on every paint, and a kept image of the face with its pictures. Item and
 * window events meet in reconsider(), which runs the frame timer only while the item is shown, its
 * window is active and reduced motion is off, and has the store refresh when the item comes into
 * view. A change of brand, size or pixel ratio drops both images, and the next paint() builds them
 * again.
 */
#include "QuorlenLoginBrandFace.h"

#include "credentials/QuorlenBrandDrawing.h"
#include "credentials/QuorlenBrandStore.h"

#include <QPainter>
#include <QQuickWindow>

using brisvane::QuorlenBrandStore;
namespace brandDrawing = brisvane::brandDrawing;

QuorlenLoginBrandFace::QuorlenLoginBrandFace(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_store(QuorlenBrandStore::shared())
    , m_fallbackFlag(QStringLiteral(":/Resources/quorlen-login-flag.png"))
    , m_fallbackWordmark(QStringLiteral(":/Resources/quorlen-login-wordmark.png"))
{
    m_timer.setInterval(kFrameIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { update(); });
    connect(&m_store, &QuorlenBrandStore::brandChanged, this, [this] {
        m_under = {};
        m_over = {};
        Q_EMIT brandChanged();
        update();
    });
    // Gives the clock a valid start; reconsider() restarts it whenever the item comes into view.
    m_origin.start();
}

void QuorlenLoginBrandFace::setReduceMotion(bool reduceMotion)
{
    if (reduceMotion == m_reduceMotion)
        return;
    m_reduceMotion = reduceMotion;
    Q_EMIT reduceMotionChanged();
    reconsider();
    update();
}

qreal QuorlenLoginBrandFace::buttonHeight() const { return m_store.style().button.minHeight; }

double QuorlenLoginBrandFace::rimAngle() const
{
    if (!isMoving())
        return 0;
    // The duration is in seconds, hence the division: with the default of 12, an elapsed 3000 ms
    // is a quarter of it.
    return brandDrawing::rimAngle(double(m_origin.elapsed()) / 1000.0, m_store.style().motion.duration);
}

bool QuorlenLoginBrandFace::isShown() const { return isVisible() && m_window && m_window->isVisible(); }

void QuorlenLoginBrandFace::reconsider()
{
    const bool shown = isShown();
    // Only the step from hidden to shown counts; m_shown holds the answer of the previous call.
    if (shown && !m_shown) {
        m_origin.restart();
        m_store.refresh();
    }
    m_shown = shown;
    // The window can be used without a test here, because shown is true only when there is one.
    const bool move = shown && m_window->isActive() && !m_reduceMotion;
    if (move == m_timer.isActive())
        return;
    if (move)
        m_timer.start();
    else
        m_timer.stop();
    Q_EMIT movingChanged();
    update();
}

void QuorlenLoginBrandFace::windowActivityChanged()
{
    // m_shown still tells the state before this event. An item that only now comes into view is
    // left to reconsider(), which asks for the refresh itself.
    if (m_window && m_window->isActive() && isShown() && m_shown)
        m_store.refresh();
    reconsider();
}

void QuorlenLoginBrandFace::watch(QQuickWindow *window)
{
    // Without this the former window would go on driving the item.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (window) {
        connect(window, &QWindow::activeChanged, this, &QuorlenLoginBrandFace::windowActivityChanged);
        connect(window, &QWindow::visibleChanged, this, &QuorlenLoginBrandFace::reconsider);
    }
}

void QuorlenLoginBrandFace::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    // Has to come before reconsider(), which judges by m_window.
    if (change == ItemSceneChange)
        watch(value.window);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        reconsider();
    if (change == ItemDevicePixelRatioHasChanged) {
        m_under = {};
        m_over = {};
    }
}

void QuorlenLoginBrandFace::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A mere move keeps the layers, since they are drawn in the item's own coordinates.
    if (newGeometry.size() != oldGeometry.size()) {
        m_under = {};
        m_over = {};
    }
}

QRectF QuorlenLoginBrandFace::buttonRect() const
{
    const qreal margin = shadowMargin();
    const qreal height = buttonHeight();
    // Centred in height: an item 100 high with a button of 72 starts it at 14. The width stops at
    // zero when the margins leave no room.
    return QRectF(margin, (this->height() - height) / 2, std::max<qreal>(0, width() - 2 * margin), height);
}

void QuorlenLoginBrandFace::paint(QPainter *painter)
{
    if (width() <= 0 || height() <= 0)
        return;
    const brisvane::QuorlenBrandStyle &style = m_store.style();
    const QRectF button = buttonRect();
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    if (m_under.isNull() || m_over.isNull()) {
        const QImage &flag = m_store.flag().isNull() ? m_fallbackFlag : m_store.flag();
        const QImage &wordmark = m_store.wordmark().isNull() ? m_fallbackWordmark : m_store.wordmark();
        m_under = brandDrawing::shadowLayer(size(), scale, button, style);
        m_over = brandDrawing::faceLayer(size(), scale, button, style, flag, wordmark);
    }
    // The order makes the rim cover the shadows and the face cover the rim.
    painter->drawImage(QPointF(0, 0), m_under);
    brandDrawing::drawRim(*painter, button, style, rimAngle());
    painter->drawImage(QPointF(0, 0), m_over);
}
