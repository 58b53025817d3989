/*
 * Keeps source images by key and makes tinted copies on demand. A request for a tint falls through
 * to the plain image when there is nothing to mix; otherwise it is answered from a second map that
 * grows with each new combination of key, colour and rounded factor. Replacing or clearing a
 * source also drops the copies made from it.
 */
#include "SceneTextureRegistry.h"

#include "year/textures/SharedTextures.h"

#include <algorithm>
#include <cmath>

namespace brisvane {

SceneTextureRegistry SceneTextureRegistry::withSharedTextures()
{
    SceneTextureRegistry registry;
    registry.insert(QStringLiteral("spark"), sparkTexture());
    registry.insert(QStringLiteral("meteor-streak"), meteorStreakTexture());
    registry.insert(QStringLiteral("soft-flare"), softFlareTexture());
    return registry;
}

void SceneTextureRegistry::insert(const QString &key, const QImage &image)
{
    m_images.insert(key, image);
    // Tinted copies of the old picture are stale now.
    for (auto it = m_tinted.begin(); it != m_tinted.end();) {
        // The separator ends the key, so replacing "spark" leaves the copies of a key such as
        // "spark-2" alone.
        if (it.key().startsWith(key + QLatin1Char('\x1f')))
            it = m_tinted.erase(it);
        else
            ++it;
    }
}

void SceneTextureRegistry::clear()
{
    m_images.clear();
    m_tinted.clear();
}

QImage SceneTextureRegistry::image(const QString &key) const { return m_images.value(key); }

QImage SceneTextureRegistry::tinted(const QString &key, const QColor &colour, double factor)
{
    const double f = std::clamp(factor, 0.0, 1.0);
    const QImage source = image(key);
    if (source.isNull() || f <= 0)
        return source;
    // Quantised so particles fading through many colours share a handful of copies.
    const int step = static_cast<int>(std::lround(f * 32));
    // Orange (255, 128, 0) at factor 0.5 on "spark" is stored under "spark", the separator, then
    // "ffff8000/16". rgb() reports full alpha, so the colour's own alpha plays no part.
    const QString cacheKey =
        key + QLatin1Char('\x1f') + QString::number(colour.rgb(), 16) + QLatin1Char('/') + QString::number(step);
    if (auto found = m_tinted.constFind(cacheKey); found != m_tinted.constEnd())
        return *found;

    // The loop reads each row as 32-bit QRgb values, which needs this format; the registered image
    // stays unchanged.
    QImage out = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Uses the rounded step, not f, so a shared copy does not depend on which factor asked first.
    const double k = step / 32.0;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            // Premultiplied: the target colour is scaled by the pixel's own alpha.
            auto mix = [&](int c, int target) { return static_cast<int>(std::lround(c + (target * a / 255.0 - c) * k)); };
            // Alpha is kept, only colour moves: a channel of 64 at alpha 128 with target 255 and k
            // 0.5 heads for 128 and ends at 96.
            line[x] = qRgba(mix(qRed(p), colour.red()), mix(qGreen(p), colour.green()), mix(qBlue(p), colour.blue()), a);
        }
    }
    m_tinted.insert(cacheKey, out);
    return out;
}

} // namespace brisvane
