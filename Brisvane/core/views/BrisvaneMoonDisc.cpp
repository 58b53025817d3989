/*
 * Paints a full- or new-moon picture, scaled to the item and tinted by hue and, while the gate
 * runs, by a phase taken from the clock. Each setter that sees a new value stores it and goes
 * through changedSetting, which refreshes the gate and announces the change. Painting asks render
 * for the finished image and centres it.
 */
#include "BrisvaneMoonDisc.h"

#include "MoonAnimationGate.h"
#include "core/BrisvaneMoonTint.h"
#include "core/ResourceBundle.h"

#include <QPainter>

using namespace brisvane;

namespace {

QImage readPicture(const QString &name)
{
    // A missing resource and an unreadable file both end as a null image, which the callers test
    // for.
    const QString path = ResourceBundle::main().pathForResource(name, QStringLiteral("png"));
    return path.isEmpty() ? QImage() : QImage(path);
}

// An unknown hue name falls back to the default hue.
BrisvaneFullMoonHue hueOf(const QString &raw) { return fullMoonHue::fromString(raw).value_or(BrisvaneFullMoonHue::defaultHue); }

} // namespace

BrisvaneMoonDisc::BrisvaneMoonDisc(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The condition reads the fields at the time it is called, so a changed setting counts only
    // once the gate asks again. Only a full moon in the ethereal hue can meet it.
    m_gate = new MoonAnimationGate(this, [this](bool isVisible) {
        return m_isFullMoon && hueOf(m_hue) == BrisvaneFullMoonHue::ethereal &&
            moonTint::shouldAnimate(m_animated, isVisible, m_sceneActive, m_reduceMotion);
    });
}

const QImage &BrisvaneMoonDisc::fullPicture()
{
    static const QImage picture = readPicture(QStringLiteral("MoonFull"));
    return picture;
}

const QImage &BrisvaneMoonDisc::newPicture()
{
    static const QImage picture = readPicture(QStringLiteral("MoonNew"));
    return picture;
}

bool BrisvaneMoonDisc::hasPicture() const { return !(m_isFullMoon ? fullPicture() : newPicture()).isNull(); }

bool BrisvaneMoonDisc::isAnimating() const { return m_gate->isRunning(); }

void BrisvaneMoonDisc::changedSetting()
{
    // The gate comes first, because isAnimating is one of the properties that changed announces.
    m_gate->refresh();
    Q_EMIT changed();
}

void BrisvaneMoonDisc::setIsFullMoon(bool v)
{
    if (m_isFullMoon != v) {
        m_isFullMoon = v;
        changedSetting();
    }
}

void BrisvaneMoonDisc::setHue(const QString &v)
{
    if (m_hue != v) {
        m_hue = v;
        changedSetting();
    }
}

void BrisvaneMoonDisc::setAnimated(bool v)
{
    if (m_animated != v) {
        m_animated = v;
        changedSetting();
    }
}

void BrisvaneMoonDisc::setSceneActive(bool v)
{
    if (m_sceneActive != v) {
        m_sceneActive = v;
        changedSetting();
    }
}

void BrisvaneMoonDisc::setReduceMotion(bool v)
{
    if (m_reduceMotion != v) {
        m_reduceMotion = v;
        changedSetting();
    }
}

QImage BrisvaneMoonDisc::render(double phase) const
{
    const QImage &picture = m_isFullMoon ? fullPicture() : newPicture();
    // The shorter edge, cut to whole pixels, bounds the picture: an item of 100 by 80.9 gives 80,
    // and a picture of 400 by 200 becomes 80 by 40.
    const int side = static_cast<int>(std::min(width(), height()));
    if (picture.isNull() || side <= 0)
        return {};
    // Fit inside the item keeping the picture's aspect ratio.
    const QImage fitted = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return moonTint::tinted(fitted, m_isFullMoon, hueOf(m_hue), phase);
}

void BrisvaneMoonDisc::paint(QPainter *painter)
{
    // A disc that is not animating uses phase 0, so its look does not depend on the clock.
    const double phase = m_gate->isRunning() ? moonTint::etherealPhase(currentInstant()) : 0.0;
    const QImage image = render(phase);
    if (image.isNull())
        return;
    painter->drawImage(QPointF((width() - image.width()) / 2, (height() - image.height()) / 2), image);
}
