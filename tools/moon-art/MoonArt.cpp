/*
 * Draws a full and a new moon as square images with a transparent surround. Both functions walk
 * the pixels, skip those off the disc and shade the rest from layered noise with fixed seeds. They
 * use the same centre and radius, so at equal size the two discs coincide; the full moon then gets
 * craters painted over it.
 */
#include "MoonArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace brisvane::tools {

namespace {

// A small fixed-seed generator so the art never changes between builds.
struct Lcg
{
    uint32_t state;
    double next()
    {
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, as the low bits of such a generator repeat quickly, and gives 0
        // to just under 1.
        return (state >> 8) / 16777216.0;
    }
};

// Smooth value noise on a lattice, summed over octaves.
double lattice(int x, int y, uint32_t seed)
{
    // Negative coordinates wrap to large unsigned values, which is well defined, so cells left of
    // or above the origin work too.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double smoothNoise(double x, double y, uint32_t seed)
{
    // floor and not a plain cast: -0.3 must fall in cell -1 with fraction 0.7, whereas a cast
    // would give cell 0 and fraction -0.3.
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    // The eased weights have zero slope at 0 and 1, so neighbouring cells meet without a crease.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = lattice(xi, yi, seed), b = lattice(xi + 1, yi, seed);
    const double c = lattice(xi, yi + 1, seed), d = lattice(xi + 1, yi + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

double fractal(double x, double y, uint32_t seed)
{
    double sum = 0, amplitude = 0.5, frequency = 1;
    // The five weights add up to 0.96875, so the sum stays below 1. The octaves use seed to seed +
    // 4; callers whose seeds are less than five apart would share noise layers.
    for (int octave = 0; octave < 5; ++octave) {
        sum += amplitude * smoothNoise(x * frequency, y * frequency, seed + octave);
        amplitude *= 0.5;
        frequency *= 2;
    }
    return sum;
}

QImage transparentSquare(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage drawFullMoon(int size)
{
    QImage image = transparentSquare(size);
    const double r = size * 0.46, c = size / 2.0;
    for (int y = 0; y < size; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5 - c) / r, dy = (y + 0.5 - c) / r;
            const double d2 = dx * dx + dy * dy;
            // Also keeps the square root in limb from getting a negative argument.
            if (d2 > 1.0)
                continue;
            // Dark maria where the low-frequency noise is high, speckled highlands elsewhere.
            const double maria = std::clamp((fractal(dx * 1.6 + 3.1, dy * 1.6 + 7.4, 11) - 0.52) * 4.0, 0.0, 1.0);
            const double grain = fractal(dx * 9.0, dy * 9.0, 29) - 0.5;
            const double limb = 0.78 + 0.22 * std::sqrt(1.0 - d2);
            double v = (0.93 - 0.28 * maria + 0.10 * grain) * limb;
            v = std::clamp(v, 0.0, 1.0);
            const double edge = std::clamp((1.0 - std::sqrt(d2)) * r, 0.0, 1.0); // one-pixel soft edge
            // The format stores premultiplied colour, so each channel is scaled by edge along with
            // alpha and cannot exceed it.
            const int red = static_cast<int>(v * 246 * edge), green = static_cast<int>(v * 242 * edge),
                      blue = static_cast<int>(v * 228 * edge);
            line[x] = qRgba(red, green, blue, static_cast<int>(255 * edge));
        }
    }
    // A few bright-rayed craters.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Lcg random{20240408u};
    for (int i = 0; i < 14; ++i) {
        // The square root spreads the craters evenly over the area instead of crowding the centre.
        // At most 0.391 of size out plus a radius of 0.03 stays within the disc's 0.46.
        const double angle = random.next() * 2 * M_PI, distance = std::sqrt(random.next()) * r * 0.85;
        const QPointF centre(c + std::cos(angle) * distance, c + std::sin(angle) * distance);
        const double radius = size * (0.008 + random.next() * 0.022);
        QRadialGradient crater(centre, radius);
        crater.setColorAt(0.0, QColor(255, 255, 250, 150));
        crater.setColorAt(0.6, QColor(200, 196, 186, 90));
        crater.setColorAt(1.0, QColor(120, 118, 110, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(crater);
        painter.drawEllipse(centre, radius, radius);
    }
    return image;
}

QImage drawNewMoon(int size)
{
    QImage image = transparentSquare(size);
    const double r = size * 0.46, c = size / 2.0;
    for (int y = 0; y < size; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5 - c) / r, dy = (y + 0.5 - c) / r;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > 1.0)
                continue;
            // Earthshine: faint texture, brightest towards the rim.
            const double grain = fractal(dx * 2.0 + 5.0, dy * 2.0 + 1.0, 47);
            // The sixth power keeps the glow at the edge: about 0.016 at half the radius, 0.53 at
            // 0.9.
            const double rim = std::pow(d, 6.0);
            // Reaches about 0.38 at most, so no clamp is needed before the conversion to bytes.
            const double v = 0.10 + 0.06 * grain + 0.22 * rim;
            const double edge = std::clamp((1.0 - d) * r, 0.0, 1.0);
            // Alpha is full inside the soft rim, so the dark disc hides what lies behind it.
            const int a = static_cast<int>(255 * edge);
            line[x] =
                qRgba(static_cast<int>(v * 150 * edge), static_cast<int>(v * 165 * edge), static_cast<int>(v * 200 * edge), a);
        }
    }
    return image;
}

} // namespace brisvane::tools
