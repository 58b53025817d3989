#pragma once

#include <QColor>
#include <QString>
#include <QStringView>
#include <optional>

namespace brisvane {

// An RGB colour with opacity, each component 0...1 (sRGB; the sky treats device RGB alike),
// with the eight-digit hex codec every stored sky colour uses.
struct Rgba
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // Lenient reader: trims non-alphanumeric characters from both ends ("#", blanks); eight
    // hex digits read as red, green, blue, alpha; one to sixteen others as opaque red,
    // green, blue from the last six; anything unreadable as opaque black.
    static Rgba fromHexRGBA(QStringView text);
    static Rgba fromHsb(double hue, double saturation, double brightness, double alpha);
    // None for an invalid colour (one without an RGB form).
    static std::optional<Rgba> fromQColor(const QColor &color);

    // "%02X%02X%02X%02X", each component times 255 rounded half away from zero; "000000FF"
    // when a component is not a number.
    QString hexRGBA() const;
    // Hue-saturation-brightness brightness: the largest of red, green and blue.
    double brightness() const;
    // The same hue, saturation and opacity at another brightness (clamped to 0...1).
    Rgba withBrightness(double brightness) const;
    QColor toQColor() const;

    bool operator==(const Rgba &) const = default;
};

// The hex form of a platform colour; "000000FF" when it has no RGB form.
QString hexRGBA(const QColor &color);

} // namespace brisvane
