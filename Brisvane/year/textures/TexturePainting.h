#pragma once

#include <QImage>
#include <QSizeF>

#include <functional>

class QPainter;

namespace brisvane {

// Textures hold two pixels per point, so sprites stay sharp on high-density screens.
inline constexpr double kTextureScale = 2;

// The pixel size of a texture of `points`: each side doubled and rounded up.
QSize texturePixelSize(QSizeF points);

// A transparent premultiplied ARGB image of texturePixelSize(points), device pixel ratio 2,
// with `drawing` run on a painter already scaled so that it draws in points, origin top-left.
// A size without area gives a null image.
QImage paintTexture(QSizeF points, const std::function<void(QPainter &)> &drawing);

} // namespace brisvane
