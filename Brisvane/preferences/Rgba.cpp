/*
 * Converts colours between hex text, hue-saturation-brightness, QColor and four doubles. Reading
 * text is lenient and falls back to opaque black, while the conversions out clamp each component,
 * so values outside 0...1 can live in an Rgba until then. withBrightness recovers hue and
 * saturation from the channels and hands them to fromHsb, which rebuilds the colour.
 */
#include "preferences/Rgba.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brisvane {

namespace {

bool isAlphanumeric(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other: return true;
    default: return false;
    }
}

int hexDigit(char32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

double channel(quint64 number, int shift) { return static_cast<double>((number >> shift) & 0xFF) / 255.0; }

QString hexPair(double component)
{
    // Clamping first keeps the result to two digits: 0.5 scales to 127.5, rounds to 128 and prints
    // as 80. Callers must rule out NaN beforehand, as the clamp does not remove it and it has no
    // integer form.
    const double scaled = std::round(std::clamp(component, 0.0, 1.0) * 255.0);
    return QStringLiteral("%1").arg(static_cast<int>(scaled), 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

Rgba Rgba::fromHexRGBA(QStringView text)
{
    // Whole code points, so a letter outside the basic plane is judged once and not as two
    // surrogates.
    const QList<uint> codePoints = text.toUcs4();
    qsizetype begin = 0;
    qsizetype end = codePoints.size();
    while (begin < end && !isAlphanumeric(codePoints.at(begin)))
        ++begin;
    while (end > begin && !isAlphanumeric(codePoints.at(end - 1)))
        --end;
    if (begin == end)
        return Rgba{};
    quint64 number = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const int digit = hexDigit(codePoints.at(i));
        // The top four bits must be free before the shift below, or the first digit would be lost.
        // Leading zeros take up no room.
        if (digit < 0 || number > (std::numeric_limits<quint64>::max() >> 4))
            return Rgba{};
        number = (number << 4) | static_cast<quint64>(digit);
    }
    // The count of digits, not the value, decides on opacity: FF000080 is red at 128/255, FF0000
    // is opaque red.
    if (end - begin == 8)
        return Rgba{channel(number, 24), channel(number, 16), channel(number, 8), channel(number, 0)};
    // Short text reads as if padded with zeros on the left, so FF is pure blue.
    return Rgba{channel(number, 16), channel(number, 8), channel(number, 0), 1.0};
}

Rgba Rgba::fromHsb(double hue, double saturation, double brightness, double alpha)
{
    // Hue counts in turns and whole turns drop out: -0.25 becomes 0.75, giving h 4.5, sector 4 and
    // f 0.5.
    const double h = (hue - std::floor(hue)) * 6.0;
    // A tiny negative hue can round up to exactly 6.0; the remainder brings it back to sector 0.
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const double f = h - std::floor(h);
    const double v = brightness;
    const double p = v * (1 - saturation);
    const double q = v * (1 - saturation * f);
    const double t = v * (1 - saturation * (1 - f));
    switch (sector) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
    }
}

std::optional<Rgba> Rgba::fromQColor(const QColor &color)
{
    if (!color.isValid())
        return std::nullopt;
    const QColor rgb = color.toRgb();
    return Rgba{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

QString Rgba::hexRGBA() const
{
    if (std::isnan(red) || std::isnan(green) || std::isnan(blue) || std::isnan(alpha))
        return QStringLiteral("000000FF");
    return hexPair(red) + hexPair(green) + hexPair(blue) + hexPair(alpha);
}

double Rgba::brightness() const { return std::max({red, green, blue}); }

Rgba Rgba::withBrightness(double value) const
{
    // NaN compares false with everything, so the limits below would let it through.
    if (std::isnan(value))
        return *this;
    const double target = std::max(std::min(value, 1.0), 0.0);
    const double maximum = brightness();
    const double minimum = std::min({red, green, blue});
    // Black has no saturation, and the test avoids dividing by zero. Brightening black therefore
    // gives a grey.
    const double saturation = maximum > 0 ? (maximum - minimum) / maximum : 0.0;
    double hue = 0;
    const double delta = maximum - minimum;
    if (delta > 0) {
        if (maximum == red)
            hue = std::fmod((green - blue) / delta, 6.0);
        else if (maximum == green)
            hue = (blue - red) / delta + 2.0;
        else
            hue = (red - green) / delta + 4.0;
        hue /= 6.0;
        // Red with more blue than green lands below zero: 1, 0, 0.5 gives -0.5, then -0.083, then
        // 0.917.
        if (hue < 0)
            hue += 1.0;
    }
    return fromHsb(hue, saturation, target, alpha);
}

QColor Rgba::toQColor() const
{
    return QColor::fromRgbF(static_cast<float>(std::clamp(red, 0.0, 1.0)), static_cast<float>(std::clamp(green, 0.0, 1.0)),
                            static_cast<float>(std::clamp(blue, 0.0, 1.0)), static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

QString hexRGBA(const QColor &color)
{
    const auto rgba = Rgba::fromQColor(color);
    return rgba ? rgba->hexRGBA() : QStringLiteral("000000FF");
}

} // namespace brisvane
