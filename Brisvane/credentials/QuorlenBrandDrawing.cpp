/*
 * Paints the sign-in button in layers. shadowLayer() and faceLayer() produce still images, while
 * drawRim() paints straight into a painter with the angle that rimAngle() gives for the elapsed
 * time, so a turning rim needs no new blur. Stacked as shadows, rim, face, the inset face leaves a
 * ring of the rim visible. Shadows share one path: withShadow() draws a shape on its own image,
 * blurredShadow() softens and tints its alpha, and the result goes under the shape. Positions are
 * in logical points, but blurring works in device pixels.
 */
#include "credentials/QuorlenBrandDrawing.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>
#include <vector>

namespace brisvane::brandDrawing {

namespace {

using Style = QuorlenBrandStyle;

// Colour text that cannot be read becomes white, so drawing carries on.
QColor colorOf(const QString &text) { return Style::color(text).value_or(Qt::white); }

QImage transparentImage(QSizeF size, qreal scale)
{
    // At least one pixel each way, so an empty size still gives an image that can be painted on. A
    // size of 10.5 × 20 points at scale 2 makes 21 × 40 pixels.
    QImage image((size * scale).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

// One pass of a box blur over the alpha of `image`, along rows or along columns.
void boxPass(std::vector<float> &alpha, int width, int height, int radius, bool rows)
{
    const int lines = rows ? height : width;
    const int length = rows ? width : height;
    std::vector<float> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        // Maps a position along the current line to the flat array, so the same loop serves rows
        // and columns.
        const auto at = [&](int i) -> float & { return rows ? alpha[size_t(l * width + i)] : alpha[size_t(i * width + l)]; };
        // The line is copied first because results overwrite `alpha` in place while later
        // positions still need the old values.
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = at(i);
        float sum = 0;
        // The window around position 0. Samples beyond the ends count as 0 but the divisor stays
        // the full span, so alpha fades at the image's edges.
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[size_t(i)] : 0;
        const float span = float(2 * radius + 1);
        for (int i = 0; i < length; ++i) {
            at(i) = sum / span;
            const int out = i - radius;
            const int in = i + radius + 1;
            sum += (in < length ? line[size_t(in)] : 0) - (out >= 0 ? line[size_t(out)] : 0);
        }
    }
}

// The shape's alpha blurred to about a Gaussian of `radius` pixels (three box passes), tinted.
QImage blurredShadow(const QImage &shape, const QColor &color, double opacity, double radius)
{
    const int width = shape.width();
    const int height = shape.height();
    std::vector<float> alpha(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shape.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[size_t(y * width + x)] = float(qAlpha(line[x])) / 255.0F;
    }
    // Half-width of the box: a radius of 8 gives 4, a window of 9 pixels. Below a radius of 1 this
    // rounds to 0 and the shape keeps its sharp edge.
    const int box = int(std::lround(radius / 2.0));
    if (box > 0) {
        for (int pass = 0; pass < 3; ++pass) {
            boxPass(alpha, width, height, box, true);
            boxPass(alpha, width, height, box, false);
        }
    }
    QImage out(shape.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(shape.devicePixelRatio());
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The clamp covers an opacity above 1 and the small rounding drift of the running
            // sums, which could otherwise leave the 0 to 255 range.
            const float a = std::clamp(alpha[size_t(y * width + x)] * float(opacity), 0.0F, 1.0F);
            // The image format is premultiplied, so the colour must be scaled by its alpha before
            // it is stored.
            line[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), int(std::lround(a * 255))));
        }
    }
    return out;
}

QPainterPath rounded(const QRectF &rect, double radius)
{
    QPainterPath path;
    // Limits the radius to half the shorter side: a bar of 200 × 44 with a radius of 100 gets 22,
    // a full pill.
    const double r = std::min({radius, rect.width() / 2, rect.height() / 2});
    path.addRoundedRect(rect, r, r);
    return path;
}

// Draws `paint` into `target` with `shadow` under it; the blur becomes a radius (halved for
// the button's own shadows, as CSS blurs are).
template <typename Paint>
void withShadow(QImage &target, const Style::Shadow &shadow, bool cssBlur, Paint paint, bool drawContent)
{
    // Same pixel size and scale as the target, so the two line up. A shadow is cut off at the
    // image's edge, so the layer needs room around the button for the blur.
    QImage shape = transparentImage(QSizeF(target.size()) / target.devicePixelRatio(), target.devicePixelRatio());
    {
        // This scope ends the painter before the pixels are read below.
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        paint(p);
    }
    // Converts points to device pixels: a CSS blur of 24 at scale 2 gives a radius of 24, and the
    // same blur without halving gives 48.
    const double radius = (cssBlur ? shadow.blur / 2 : shadow.blur) * target.devicePixelRatio();
    const QImage blurred = blurredShadow(shape, colorOf(shadow.color), shadow.opacity, radius);
    QPainter p(&target);
    p.drawImage(QPointF(shadow.x, shadow.y), blurred);
    if (drawContent)
        p.drawImage(QPointF(0, 0), shape);
}

// The picture scaled to fit `frame`, keeping its aspect ratio, centred.
QRectF fitted(const QImage &picture, const QRectF &frame)
{
    // Scales up as well as down. A 400 × 100 picture in a 24 × 24 frame becomes 24 × 6, with 9
    // points free above and below.
    const QSizeF size = QSizeF(picture.size()).scaled(frame.size(), Qt::KeepAspectRatio);
    return QRectF(frame.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

} // namespace

double rimAngle(double seconds, double duration)
{
    // Written as a negation so that a NaN duration is refused along with zero and negative ones.
    if (!(duration > 0) || !std::isfinite(seconds))
        return 0;
    // With a duration of 4, 7 seconds leave 3, which is 270 degrees. Negative seconds give a
    // negative angle.
    return std::fmod(seconds, duration) * 360.0 / duration;
}

QPointF faceGradientStart(double angle)
{
    const double theta = angle * std::numbers::pi / 180.0;
    // Angle 0 gives (0.5, 1), the middle of the bottom edge; 90 gives (0, 0.5), the middle of the
    // left edge. faceGradientEnd() is the same point mirrored through the centre, so the two must
    // change together.
    return {0.5 - std::sin(theta) / 2, 0.5 + std::cos(theta) / 2};
}

QPointF faceGradientEnd(double angle)
{
    const double theta = angle * std::numbers::pi / 180.0;
    return {0.5 + std::sin(theta) / 2, 0.5 - std::cos(theta) / 2};
}

QImage shadowLayer(QSizeF size, qreal scale, const QRectF &button, const Style &style)
{
    QImage layer = transparentImage(size, scale);
    const QPainterPath shape = rounded(button, style.button.radius);
    for (const Style::Shadow &shadow : style.shadows)
        withShadow(
            layer, shadow, true, [&](QPainter &p) { p.fillPath(shape, Qt::black); }, false);
    return layer;
}

QImage faceLayer(QSizeF size, qreal scale, const QRectF &button, const Style &style, const QImage &flag, const QImage &wordmark)
{
    QImage layer = transparentImage(size, scale);
    const Style::Button &b = style.button;
    // Inset by the rim's width on all sides; this margin is where the rim shows.
    const QRectF face = button.adjusted(b.rimWidth, b.rimWidth, -b.rimWidth, -b.rimWidth);
    {
        // Scoped so that this painter has finished before withShadow() opens another on the same
        // image; two cannot be active at once.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF start = faceGradientStart(style.face.angle);
        const QPointF end = faceGradientEnd(style.face.angle);
        // The unit points are stretched to the face's width and height. Beyond them the gradient
        // keeps its end colours, which fills the corners at slanted angles.
        QLinearGradient gradient(face.left() + start.x() * face.width(), face.top() + start.y() * face.height(),
                                 face.left() + end.x() * face.width(), face.top() + end.y() * face.height());
        for (const Style::Stop &stop : style.face.stops)
            gradient.setColorAt(stop.position, colorOf(stop.color));
        p.fillPath(rounded(face, b.radius), gradient);
    }
    // Flag, gap and wordmark are centred as one row. Widths of 24, 8 and 100 around a centre of
    // 150 start the flag at 84 and the wordmark at 116. The frames do not depend on the pictures,
    // so a missing one does not move the other.
    const double rowWidth = b.flagSize + b.gap + b.wordmarkWidth;
    const double left = face.center().x() - rowWidth / 2;
    const QRectF flagFrame(left, face.center().y() - b.flagSize / 2, b.flagSize, b.flagSize);
    const QRectF wordmarkFrame(left + b.flagSize + b.gap, face.center().y() - b.wordmarkHeight / 2, b.wordmarkWidth,
                               b.wordmarkHeight);
    const auto picture = [&](const QImage &image, const QRectF &frame, const Style::Shadow &shadow) {
        if (image.isNull())
            return;
        withShadow(
            layer, shadow, false, [&](QPainter &p) { p.drawImage(fitted(image, frame), image); }, true);
    };
    picture(flag, flagFrame, style.artworkShadows.flag);
    picture(wordmark, wordmarkFrame, style.artworkShadows.wordmark);
    return layer;
}

void drawRim(QPainter &painter, const QRectF &button, const Style &style, double angle)
{
    // Qt's conic gradient runs anticlockwise from its start; the rim's runs clockwise, so
    // positions and the turn are mirrored.
    QConicalGradient gradient(button.center(), -angle);
    // A stop at 0.25 clockwise is set at 0.75 anticlockwise. With `angle` 90 the gradient starts
    // at the bottom, a quarter turn clockwise from Qt's zero on the right.
    for (const Style::Stop &stop : style.rim.stops)
        gradient.setColorAt(1.0 - stop.position, colorOf(stop.color));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(rounded(button, style.button.radius), gradient);
    painter.restore();
}

} // namespace brisvane::brandDrawing
