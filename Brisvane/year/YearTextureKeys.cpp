/*
 * Writes and reads the text keys that name Sun and moon textures. celestial joins the kind of
 * disc, the tint of a full moon and the diameter; celestialRequest splits a key at its slashes and
 * rebuilds the request, or gives none when a part is unknown, absent or extra.
 */
#include "year/YearTextureKeys.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace brisvane {

namespace {

// The shortest digits that read back as the same double, so a diameter survives the round trip: 44
// becomes "44" and 105.6 becomes "105.6".
QString number(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

std::optional<double> diameterFrom(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The negated test refuses NaN along with zero and negative diameters.
    if (!ok || !(value > 0))
        return std::nullopt;
    return value;
}

} // namespace

std::string yearTextureKey::celestial(bool fullMoon, double diameter, bool isSun, BrisvaneFullMoonHue hue)
{
    // The Sun and a new moon look the same in every tint, so their keys leave it out.
    QString key;
    // Tested first, so fullMoon has no effect on a Sun key.
    if (isSun)
        key = QStringLiteral("celestial/sun/") + number(diameter);
    else if (fullMoon)
        key = QStringLiteral("celestial/full-moon/%1/%2").arg(fullMoonHue::toString(hue), number(diameter));
    else
        key = QStringLiteral("celestial/new-moon/") + number(diameter);
    return key.toStdString();
}

std::optional<YearCelestialRequest> celestialRequest(std::string_view key)
{
    const QStringList parts = QString::fromUtf8(key.data(), qsizetype(key.size())).split(QLatin1Char('/'));
    if (parts.size() < 3 || parts.first() != QLatin1String("celestial"))
        return std::nullopt;
    YearCelestialRequest request;
    const QString &disc = parts.at(1);
    if (disc == QLatin1String("sun") && parts.size() == 3) {
        request.isSun = true;
        request.fullMoon = true;
    } else if (disc == QLatin1String("new-moon") && parts.size() == 3) {
        request.fullMoon = false;
    } else if (disc == QLatin1String("full-moon") && parts.size() == 4) {
        const std::optional<BrisvaneFullMoonHue> hue = fullMoonHue::fromString(parts.at(2));
        if (!hue)
            return std::nullopt;
        request.fullMoon = true;
        request.hue = *hue;
    } else {
        return std::nullopt;
    }
    const std::optional<double> diameter = diameterFrom(parts.last());
    if (!diameter)
        return std::nullopt;
    request.diameter = *diameter;
    return request;
}

} // namespace brisvane
