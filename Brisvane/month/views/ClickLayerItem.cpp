/*
 * Turns left-button presses and releases into single and double clicks with the help of a
 * ClickLayer and a timer. A press sets the click count, the release hands that count to the layer,
 * and armTimer then waits for the deadline the layer reports. Counting and waiting read the same
 * replaceable clock, so both work on one time base.
 */
#include "month/views/ClickLayerItem.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <cmath>

namespace {

std::optional<brisvane::ClickLayer::Clock> &testClock()
{
    static std::optional<brisvane::ClickLayer::Clock> clock;
    return clock;
}

double steadySeconds()
{
    // Starts at the first call, so only the difference between two readings has a meaning.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

} // namespace

ClickLayerItem::ClickLayerItem(QQuickItem *parent)
    : QQuickItem(parent)
    , m_layer(clock())
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    resetLayer();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ClickLayerItem::advance);
}

brisvane::ClickLayer::Clock ClickLayerItem::clock()
{
    // Read at every call, so a test clock set later reaches layers made earlier.
    return {[] { return testClock() ? testClock()->now() : steadySeconds(); },
            [] {
                if (testClock())
                    return testClock()->doubleClickInterval();
                return QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
            }};
}

void ClickLayerItem::setClockForTesting(std::optional<brisvane::ClickLayer::Clock> clock) { testClock() = std::move(clock); }

void ClickLayerItem::setIdentity(const QString &identity)
{
    if (m_identity == identity)
        return;
    m_identity = identity;
    resetLayer();
    Q_EMIT identityChanged();
}

void ClickLayerItem::resetLayer()
{
    m_layer = brisvane::ClickLayer(clock());
    m_layer.setActions([this] { Q_EMIT singleClicked(); }, [this] { Q_EMIT doubleClicked(); });
    // The count and the last press go along with the old layer. Otherwise a quick press after a
    // change of identity would count as the second click on a day that was never clicked.
    m_timer.stop();
    m_clickCount = 0;
    m_lastPress.reset();
    m_pressed = false;
}

void ClickLayerItem::advance()
{
    m_layer.advance();
    armTimer();
}

void ClickLayerItem::countPress()
{
    const auto c = clock();
    const double now = c.now();
    // Each press is measured from the one before, not from the first. With an interval of 0.4 s,
    // presses at 0, 0.3 and 0.6 s count 1, 2 and 3, and one at 1.1 s starts again at 1.
    m_clickCount = m_lastPress && now - *m_lastPress <= c.doubleClickInterval() ? m_clickCount + 1 : 1;
    m_lastPress = now;
    m_pressed = true;
}

void ClickLayerItem::mousePressEvent(QMouseEvent *event)
{
    countPress();
    event->accept();
}

void ClickLayerItem::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Usually the press of the same click has come and been counted; where a platform sends
    // the double click in its place, it counts as that press.
    if (!m_pressed)
        countPress();
    event->accept();
}

void ClickLayerItem::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = false;
    m_layer.release(m_clickCount);
    armTimer();
}

void ClickLayerItem::mouseUngrabEvent()
{
    // A press whose release goes elsewhere is no click.
    m_pressed = false;
}

void ClickLayerItem::armTimer()
{
    const auto deadline = m_layer.pendingDeadline();
    if (!deadline) {
        m_timer.stop();
        return;
    }
    const double wait = std::max(0.0, *deadline - clock().now());
    // Rounded up, so a wait of 0.2504 s becomes 251 ms and is not cut short. Should the timer
    // still fire early, advance arms it again as long as the layer reports a deadline.
    m_timer.start(static_cast<int>(std::ceil(wait * 1000)));
}

void ClickLayerItem::hoverEnterEvent(QHoverEvent *) { setHovered(true); }

void ClickLayerItem::hoverLeaveEvent(QHoverEvent *) { setHovered(false); }

void ClickLayerItem::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    Q_EMIT hoveredChanged();
}
