/*
 * Recolours a full-moon picture and surrounds it with a glow. tinted reduces the picture to grey,
 * multiplies it by the hue's colour and, for the ethereal hue, lays a moving gradient on top.
 * glowLayers turns strength and pulse into coloured radii, which withGlow renders by blurring the
 * picture's alpha. The movement comes from the instant passed in, through etherealPhase and
 * etherealPulse, so no state is kept between frames.
 */
#include "core/BrisvaneMoonTint.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace brisvane::moonTint {

bool shouldAnimate(bool animated, bool isVisible, bool sceneActive, bool reduceMotion)
{
    return animated && isVisible && sceneActive && !reduceMotion;
}

// One cycle lasts 9 seconds: at t = 2.25 the phase is 1 and the pulse 1, at t = 6.75 they are -1
// and 0.
double etherealPhase(Instant at) { return std::sin(2 * std::numbers::pi * referenceSeconds(at) / 9.0); }

double etherealPulse(Instant at) { return (etherealPhase(at) + 1) / 2; }

namespace {

// Saturation 0 (Rec. 709 luminance, as the view effects use), multiplied by a colour.
QImage greyMultiplied(const QImage &source, double r, double g, double b, double contrast = 1, double brightness = 0)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int alpha = qAlpha(p);
            // Fully transparent pixels hold no colour, and the division by a below would fail on
            // them.
            if (alpha == 0)
                continue;
            // Work on unpremultiplied values, then premultiply again.
            const double a = alpha / 255.0;
            // Dividing by a undoes the premultiplication: grey 64 at alpha 128 is 64 / 255 /
            // 0.502, about 0.5.
            const double luminance = (0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p)) / 255.0 / a;
            const auto channel = [&](double multiply) {
                double v = luminance * multiply;
                // Contrast pivots on mid-grey, so 0.5 stays put before brightness is added. For
                // golden blue, 0.5 * 0.14 = 0.07 becomes about 0.053, stored as 7 at alpha 128.
                // The clamp keeps each channel at or below alpha, as the premultiplied format
                // requires.
                v = (v - 0.5) * contrast + 0.5 + brightness;
                return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * a * 255));
            };
            line[x] = qRgba(channel(r), channel(g), channel(b), alpha);
        }
    }
    return image;
}

} // namespace

QImage tinted(const QImage &picture, bool isFullMoon, BrisvaneFullMoonHue hue, double phase)
{
    if (!isFullMoon || picture.isNull())
        return picture;
    switch (hue) {
    case BrisvaneFullMoonHue::defaultHue: return picture;
    case BrisvaneFullMoonHue::golden: return greyMultiplied(picture, 1, 0.72, 0.14, 1.04);
    case BrisvaneFullMoonHue::silver: return greyMultiplied(picture, 0.66, 0.82, 1, 1, 0.03);
    // Only this hue goes on to the gradient below.
    case BrisvaneFullMoonHue::ethereal: break;
    }
    QImage image = greyMultiplied(picture, 0.88, 0.93, 1);
    QPainter painter(&image);
    const double w = image.width(), h = image.height();
    // The phase slides both ends: from -1 to 1 the start moves from x = -0.05 w to 0.25 w and the
    // end from y = 1.1 h to 0.8 h.
    QLinearGradient gradient(QPointF((0.1 + 0.15 * phase) * w, 0.05 * h), QPointF(0.85 * w, (0.95 - 0.15 * phase) * h));
    gradient.setColorAt(0.0, QColor::fromRgbF(0.98f, 0.78f, 0.95f, 0.32f));
    gradient.setColorAt(1.0 / 3.0, QColor::fromRgbF(0.64f, 1.0f, 0.87f, 0.35f));
    gradient.setColorAt(2.0 / 3.0, QColor::fromRgbF(1.0f, 0.89f, 0.7f, 0.3f));
    gradient.setColorAt(1.0, QColor::fromRgbF(0.71f, 0.78f, 1.0f, 0.4f));
    // Source-atop: the shimmer colours only where the moon itself is opaque.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(image.rect(), gradient);
    return image;
}

QList<GlowLayer> glowLayers(double strength, BrisvaneFullMoonHue hue, double pulse)
{
    // std::min first, so a strength that is not a number draws at full strength.
    const double s = std::max(0.0, std::min(1.0, strength));
    if (s == 0 || hue == BrisvaneFullMoonHue::defaultHue)
        return {};
    // Strength scales opacity and radius together. At strength 0.5 and pulse 1 the inner layer
    // gets opacity 0.35 and radius 5.5, the outer 0.22 and 13.5.
    const auto layer = [&](double opacity, double radius) {
        QColor color = fullMoonHue::lightColor(hue);
        color.setAlphaF(static_cast<float>(opacity * s));
        return GlowLayer{color, radius * s};
    };
    return {layer(0.54 + 0.16 * pulse, 8 + 3 * pulse), layer(0.32 + 0.12 * pulse, 20 + 7 * pulse)};
}

bool glowAnimates(BrisvaneFullMoonHue hue, bool animated, bool isVisible, bool sceneActive, bool reduceMotion)
{
    return hue == BrisvaneFullMoonHue::ethereal && shouldAnimate(animated, isVisible, sceneActive, reduceMotion);
}

namespace {

// A soft shadow of the picture's alpha: a separable box blur run three times, which is
// close to a Gaussian of the radius.
QImage blurredAlpha(const QImage &alphaMask, double radius)
{
    QImage current = alphaMask;
    // This is the half-width of the window: radius 8 gives 5, a window of 11 pixels. At least 1
    // keeps a tiny radius blurring.
    const int box = std::max(1, static_cast<int>(std::lround(radius / 1.7)));
    for (int pass = 0; pass < 3; ++pass) {
        // Direction 0 blurs along rows, 1 along columns. Each writes to a fresh image because the
        // running sum still needs the unblurred values.
        for (int direction = 0; direction < 2; ++direction) {
            QImage next(current.size(), QImage::Format_Alpha8);
            const int w = current.width(), h = current.height();
            const int outer = direction == 0 ? h : w, inner = direction == 0 ? w : h;
            for (int o = 0; o < outer; ++o) {
                int sum = 0;
                const auto at = [&](int i) -> int {
                    // Pixels beyond the edge count as transparent, so the shadow thins out towards
                    // the border.
                    if (i < 0 || i >= inner)
                        return 0;
                    return direction == 0 ? current.constScanLine(o)[i] : current.constScanLine(i)[o];
                };
                // Seeds the sum for pixel 0; afterwards each step adds the pixel entering the
                // window and drops the one leaving, so the cost per pixel does not grow with the
                // radius.
                for (int i = -box; i <= box; ++i)
                    sum += at(i);
                for (int i = 0; i < inner; ++i) {
                    const int v = sum / (2 * box + 1);
                    if (direction == 0)
                        next.scanLine(o)[i] = static_cast<uchar>(v);
                    else
                        next.scanLine(i)[o] = static_cast<uchar>(v);
                    sum += at(i + box + 1) - at(i - box);
                }
            }
            current = next;
        }
    }
    return current;
}

} // namespace

QImage withGlow(const QImage &picture, const QList<GlowLayer> &layers, int margin)
{
    // Any halo reaching further than the margin is cut off.
    QImage current(picture.width() + 2 * margin, picture.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    current.fill(Qt::transparent);
    {
        QPainter p(&current);
        p.drawImage(margin, margin, picture);
    }
    // Each shadow is cast by everything drawn so far, as stacked shadows are.
    for (const GlowLayer &layer : layers) {
        const QImage shadow = blurredAlpha(current.convertToFormat(QImage::Format_Alpha8), layer.radius);
        QImage next(current.size(), QImage::Format_ARGB32_Premultiplied);
        // Fill with the layer's colour, keep it only in proportion to the shadow's alpha, then
        // draw the earlier result on top.
        next.fill(layer.color);
        QPainter p(&next);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, shadow);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(0, 0, current);
        // Painting must end before next is handed over as the input of the following layer.
        p.end();
        current = next;
    }
    return current;
}

} // namespace brisvane::moonTint
