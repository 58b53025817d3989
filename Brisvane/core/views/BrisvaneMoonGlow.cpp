/*
 * Paints a loaded picture with a halo around it, shrinking the picture so that the halo fits
 * inside the item. The setters share assign, which stores a new value, refreshes the animation
 * gate and emits changed. Each paint computes the halo layers afresh from strength, hue and pulse.
 */
#include "BrisvaneMoonGlow.h"

#include "MoonAnimationGate.h"
#include "core/BrisvaneMoonTint.h"

#include <QPainter>
#include <cmath>

using namespace brisvane;

namespace {
BrisvaneFullMoonHue hueOf(const QString &raw) { return fullMoonHue::fromString(raw).value_or(BrisvaneFullMoonHue::defaultHue); }
} // namespace

BrisvaneMoonGlow::BrisvaneMoonGlow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    m_gate = new MoonAnimationGate(this, [this](bool isVisible) {
        return moonTint::glowAnimates(hueOf(m_hue), m_animated, isVisible, m_sceneActive, m_reduceMotion);
    });
}

// An equal value returns early, so writing a property back does not signal again. The gate is
// refreshed before the signal, since isAnimating is announced by it too.
template <typename T>
void BrisvaneMoonGlow::assign(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    m_gate->refresh();
    Q_EMIT changed();
}

void BrisvaneMoonGlow::setSource(const QString &v)
{
    if (m_source == v)
        return;
    // QImage knows resources by a leading colon, so "qrc:/a.png" becomes ":/a.png". The picture is
    // loaded before assign, so that it is in place when changed is emitted.
    m_picture = QImage(v.startsWith(QLatin1String("qrc:")) ? v.mid(3) : v);
    assign(m_source, v);
}

void BrisvaneMoonGlow::setStrength(double v) { assign(m_strength, v); }
void BrisvaneMoonGlow::setHue(const QString &v) { assign(m_hue, v); }
void BrisvaneMoonGlow::setAnimated(bool v) { assign(m_animated, v); }
void BrisvaneMoonGlow::setSceneActive(bool v) { assign(m_sceneActive, v); }
void BrisvaneMoonGlow::setReduceMotion(bool v) { assign(m_reduceMotion, v); }
bool BrisvaneMoonGlow::isAnimating() const { return m_gate->isRunning(); }

void BrisvaneMoonGlow::paint(QPainter *painter)
{
    if (m_picture.isNull())
        return;
    const double pulse = m_gate->isRunning() ? moonTint::etherealPulse(currentInstant()) : 0.5;
    const auto layers = moonTint::glowLayers(m_strength, hueOf(m_hue), pulse);
    // The halo reaches about three times the outer radius; keep room for it inside the item.
    const int margin = layers.isEmpty() ? 0 : static_cast<int>(std::ceil(layers.last().radius * 3));
    const int side = static_cast<int>(std::min(width(), height())) - 2 * margin;
    // An item too small for the halo draws nothing.
    if (side <= 0)
        return;
    const QImage fitted = m_picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QImage image = moonTint::withGlow(fitted, layers, margin);
    painter->drawImage(QPointF((width() - image.width()) / 2, (height() - image.height()) / 2), image);
}
