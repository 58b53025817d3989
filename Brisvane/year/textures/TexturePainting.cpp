#include "year/textures/TexturePainting.h"

#include <QPainter>

#include <cmath>

namespace brisvane {

QSize texturePixelSize(QSizeF points)
{
    return QSize(static_cast<int>(std::ceil(kTextureScale * points.width())),
                 static_cast<int>(std::ceil(kTextureScale * points.height())));
}

QImage paintTexture(QSizeF points, const std::function<void(QPainter &)> &drawing)
{
    const QSize pixels = texturePixelSize(points);
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    {
        // The ratio is set only afterwards: scaling here keeps the drawing at exactly two
        // pixels per point even where the pixel size was rounded up.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kTextureScale, kTextureScale);
        drawing(painter);
    }
    image.setDevicePixelRatio(kTextureScale);
    return image;
}

} // namespace brisvane
