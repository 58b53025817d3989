#pragma once

#include <QImage>

namespace brisvane {

// A blur of our own for the baked glows: three box passes each way, close to a gaussian of
// the given radius in pixels. The result is premultiplied ARGB of the same size; a radius
// below 1 returns the image unchanged.
QImage blurred(const QImage &image, int radius);

} // namespace brisvane
