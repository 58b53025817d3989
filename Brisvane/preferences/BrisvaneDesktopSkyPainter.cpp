/*
 * Paints a finished sky plan into an image, back to front: first the gradient, then the glows,
 * then marks, birds, weather and grain. Sizes and positions are in points, while the image holds
 * device pixels. The contrast filter works on the finished pixels, so it changes all layers alike
 * and has to wait until the painter has ended.
 */
#include "preferences/BrisvaneDesktopSkyPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>

namespace brisvane {

namespace {

const Rgba kSunYellow{1.0, 0.8, 0.0, 1.0};
const Rgba kStreakCyan{0.196, 0.678, 0.902, 1.0};

// The opacity multiplies the colour's own alpha, so a colour with alpha 0.5 drawn at 0.72 ends up
// at 0.36. The clamp keeps the product in the range setAlphaF accepts.
QColor withOpacity(const Rgba &color, double opacity)
{
    QColor out = color.toQColor();
    out.setAlphaF(static_cast<float>(std::clamp(color.alpha * opacity, 0.0, 1.0)));
    return out;
}

// A glow fading to the same colour at no opacity, so the edge does not darken.
void fillGlow(QPainter &painter, QRectF area, QPointF centre, double startRadius, double endRadius, const Rgba &color,
              double opacity)
{
    QRadialGradient gradient(centre, endRadius);
    const QColor inner = withOpacity(color, opacity);
    QColor outer = inner;
    outer.setAlpha(0);
    gradient.setColorAt(0, inner);
    // Holds full strength out to startRadius before the fade begins: the sun glow's 20 of 620 puts
    // this stop near 0.03. With a startRadius of 0 it merely sets the stop at 0 again, to the same
    // colour.
    gradient.setColorAt(std::clamp(startRadius / endRadius, 0.0, 1.0), inner);
    gradient.setColorAt(1, outer);
    painter.fillRect(area, gradient);
}

// A bird in flight about 34 points across, centred on the origin.
QPainterPath birdPath()
{
    QPainterPath path;
    path.moveTo(-17, -6);
    path.cubicTo(-10, -12, -4, -8, 0, -1);
    path.cubicTo(4, -9, 11, -13, 17, -8);
    path.cubicTo(11, -6, 6, -1, 4, 4);
    path.lineTo(8, 8);
    path.lineTo(0, 6);
    path.lineTo(-6, 9);
    path.lineTo(-4, 4);
    path.cubicTo(-6, -1, -11, -5, -17, -6);
    path.closeSubpath();
    return path;
}

void drawRavens(QPainter &painter, QSizeF size)
{
    const QPointF rowCentre(size.width() / 2 + 190, size.height() / 2 + 130);
    constexpr double birdWidth = 34;
    constexpr double spacing = 32;
    const QPainterPath bird = birdPath();
    const QColor ink = withOpacity(Rgba{0, 0, 0, 1}, 0.62);
    // The centres lie 34 + 32 = 66 points apart, so the birds sit 33 points to the left and right
    // of the row centre.
    const std::array<double, 2> offsets{-(birdWidth + spacing) / 2, (birdWidth + spacing) / 2};
    for (int i = 0; i < 2; ++i) {
        painter.save();
        painter.translate(rowCentre + QPointF(offsets[i], 0));
        if (i == 0) {
            painter.rotate(-8);
        } else {
            painter.rotate(7);
            // Transforms set later act on the path first, so the second bird is mirrored and then
            // tilted by 7 degrees.
            painter.scale(-1, 1);
        }
        painter.fillPath(bird, ink);
        painter.restore();
    }
}

void drawShootingStar(QPainter &painter, QSizeF size)
{
    painter.save();
    painter.translate(size.width() / 2 - 230, size.height() / 2 - 150);
    painter.rotate(-28);
    // The capsule is centred on the origin so that it turns about its middle. The gradient shares
    // these turned coordinates and so fades along the streak, from clear at the left end to
    // brightest at the right end, which the rotation lifts.
    const QRectF capsule(-55, -1, 110, 2);
    QLinearGradient gradient(capsule.topLeft(), capsule.topRight());
    gradient.setColorAt(0, QColor(255, 255, 255, 0));
    gradient.setColorAt(1, withOpacity(Rgba{1, 1, 1, 1}, 0.72));
    QPainterPath path;
    path.addRoundedRect(capsule, 1, 1);
    painter.fillPath(path, gradient);
    painter.restore();
}

void fillMarks(QPainter &painter, const QList<BrisvaneSkyMark> &marks, const Rgba &color)
{
    // Without this, an outline would be drawn around each mark and make it larger than its bounds.
    // The painter is left without a pen, so lines drawn afterwards must set their own, as the
    // weather streaks do.
    painter.setPen(Qt::NoPen);
    for (const auto &mark : marks) {
        painter.setBrush(withOpacity(color, mark.opacity));
        painter.drawEllipse(mark.bounds);
    }
}

} // namespace

// Scales the distance from middle grey, then clamps. A value of 200 becomes 180 at amount 0.72 and
// 232 at 1.44, where 240 would overshoot and stops at 255.
int contrastedChannel(int value, double amount)
{
    const double c = (value / 255.0 - 0.5) * amount + 0.5;
    return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
}

void applySkyContrast(QImage &image, double amount)
{
    // A channel has just 256 possible values, so working them out once replaces three
    // floating-point calculations per pixel with lookups.
    std::array<uchar, 256> table;
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uchar>(contrastedChannel(i, amount));
    // The loop below reads each line as 32-bit QRgb values, which holds for this format but not
    // for others. An image with transparency loses it here.
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(table[qRed(line[x])], table[qGreen(line[x])], table[qBlue(line[x])]);
    }
}

QImage renderDesktopSky(const BrisvaneDesktopSkyPlan &plan, QSizeF size, qreal devicePixelRatio)
{
    // Rounds up so that a fractional size is still covered: 100.5 points at ratio 1.5 make 151
    // pixels. The minimum of 1 avoids a null image, which could not be painted on.
    const QSize pixels(std::max(1, int(std::ceil(size.width() * devicePixelRatio))),
                       std::max(1, int(std::ceil(size.height() * devicePixelRatio))));
    QImage image(pixels, QImage::Format_RGB32);
    // Must be set before the painter starts, so that drawing is in points and the layers keep
    // their size at any ratio.
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage has undefined contents, and palette colours with an alpha below 1 blend with
    // what lies beneath.
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), size);

    // 1. Sky gradient, stops evenly spaced from top to bottom.
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    const qsizetype stops = plan.palette.size();
    // Three colours land at 0, 0.5 and 1. A single colour is handled apart because the division
    // would otherwise be by zero.
    for (qsizetype i = 0; i < stops; ++i)
        sky.setColorAt(stops == 1 ? 0.0 : double(i) / double(stops - 1), withOpacity(plan.palette.at(i), 1.0));
    if (stops == 1)
        sky.setColorAt(1.0, withOpacity(plan.palette.first(), 1.0));
    painter.fillRect(area, sky);

    // 2. Season glow from the bottom-left corner.
    fillGlow(painter, area, area.bottomLeft(), 0, 760, plan.seasonAccent, plan.seasonGlowOpacity);

    // 3. The custom sky's points, later ones above earlier ones.
    const double pointRadius = skyPointGlowRadius(size);
    for (const auto &point : plan.points)
        fillGlow(painter, area, QPointF(point.x * size.width(), point.y * size.height()), 0, pointRadius, point.color(), 0.72);

    // 4. Sun glow from the top-right corner.
    fillGlow(painter, area, area.topRight(), 20, 620, kSunYellow, plan.sunGlowOpacity);

    // 5. to 9. Stars, ravens, shooting star, weather, grain.
    if (plan.showsStars)
        fillMarks(painter, skyStars(size, plan.starOpacity), Rgba{1, 1, 1, 1});
    if (plan.showsRavens)
        drawRavens(painter, size);
    if (plan.showsShootingStar)
        drawShootingStar(painter, size);
    // An empty optional compares unequal to snow and is false in the next test, so no weather
    // draws nothing.
    if (plan.weatherStreaks == BrisvaneAmbientSnapshot::Condition::snow) {
        fillMarks(painter, skySnow(size), Rgba{1, 1, 1, 1});
    } else if (plan.weatherStreaks) {
        const bool thunder = plan.weatherStreaks == BrisvaneAmbientSnapshot::Condition::thunder;
        painter.setPen(QPen(withOpacity(kStreakCyan, thunder ? 0.52 : 0.32), 1.0));
        painter.drawLines(skyStreaks(size));
    }
    if (plan.grainTexture > 0)
        fillMarks(painter, skyGrain(size, plan.grainTexture), Rgba{1, 1, 1, 1});
    // The filter below writes to the pixels and reassigns the image, which must not happen while a
    // painter is active on it.
    painter.end();

    applySkyContrast(image, plan.contrastAmount);
    return image;
}

} // namespace brisvane
