/*
 * Paints three small sprites and keeps each in a function-local static, so callers get a reference
 * to one lasting image. The two fading sprites pass their stops through setUnpremultipliedStops(),
 * which swaps them for a fine ramp before the painter sees the gradient.
 */
#include "year/textures/SharedTextures.h"

#include "year/textures/TexturePainting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace brisvane {

namespace {

// Clear is transparent black, and the sprites were tuned with stops blended component by
// component, unpremultiplied, so a fade into clear also darkens. Qt blends premultiplied, and
// its component mode darkens anti-aliased fills twice, so the blend is laid out in fine steps.
const QColor kClear = QColor(0, 0, 0, 0);

// Works on unpremultiplied components. Halfway from clear to white it gives grey 0.5 at alpha 0.5,
// where a premultiplied blend would give white at alpha 0.5.
QColor mix(const QColor &a, const QColor &b, float t)
{
    const auto lerp = [t](float x, float y) { return x + (y - x) * t; };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}

// The stops must not be empty, as the last one is read without a check, and should be in ascending
// order. Each interval yields 16 stops, so two stops become 17 and three become 33.
void setUnpremultipliedStops(QGradient &gradient, const QGradientStops &stops)
{
    constexpr int kSteps = 16;
    QGradientStops fine;
    for (qsizetype i = 0; i + 1 < stops.size(); ++i) {
        const auto &[from, fromColour] = stops[i];
        const auto &[to, toColour] = stops[i + 1];
        for (int step = 0; step < kSteps; ++step) {
            // t ends at 15/16, so a stop shared by two intervals is added once, as the start of
            // the later one.
            const float t = float(step) / kSteps;
            fine.append({from + (to - from) * t, mix(fromColour, toColour, t)});
        }
    }
    fine.append(stops.last());
    gradient.setStops(fine);
}

QImage paintSpark()
{
    return paintTexture(QSizeF(8, 8), [](QPainter &painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(2, 2, 4, 4));
    });
}

QImage paintMeteorStreak()
{
    return paintTexture(QSizeF(24, 6), [](QPainter &painter) {
        // The gradient spans the whole texture but the bar only x = 1 to 23, so its tips are at
        // about 4 % and 96 % of the fade.
        QLinearGradient gradient(QPointF(0, 3), QPointF(24, 3));
        setUnpremultipliedStops(gradient, {{0, kClear}, {1, Qt::white}});
        QPainterPath bar;
        bar.addRoundedRect(QRectF(1, 2, 22, 2), 1, 1);
        painter.fillPath(bar, gradient);
    });
}

QImage paintSoftFlare()
{
    return paintTexture(QSizeF(128, 128), [](QPainter &painter) {
        QRadialGradient gradient(QPointF(64, 64), 64);
        gradient.setSpread(QGradient::PadSpread);
        setUnpremultipliedStops(gradient,
                                {{0, QColor::fromRgbF(1, 1, 1, 0.9f)}, {0.24, QColor::fromRgbF(1, 1, 1, 0.24f)}, {1, kClear}});
        // The square's corners lie beyond the gradient's radius; the pad spread continues the last
        // stop there, which is clear.
        painter.fillRect(QRectF(0, 0, 128, 128), gradient);
    });
}

} // namespace

const QImage &sparkTexture()
{
    static const QImage image = paintSpark();
    return image;
}

const QImage &meteorStreakTexture()
{
    static const QImage image = paintMeteorStreak();
    return image;
}

const QImage &softFlareTexture()
{
    static const QImage image = paintSoftFlare();
    return image;
}

} // namespace brisvane
