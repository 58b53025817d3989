#include "GlowBlur.h"

#include <algorithm>
#include <vector>

namespace brisvane {

namespace {

// One box pass along a line of premultiplied pixels, with transparent pixels beyond the ends.
void boxLine(const QRgb *in, QRgb *out, int count, int stride, int radius)
{
    const int width = 2 * radius + 1;
    int sum[4] = {0, 0, 0, 0};
    auto add = [&](int i, int sign) {
        if (i < 0 || i >= count)
            return;
        const QRgb p = in[i * stride];
        sum[0] += sign * qAlpha(p);
        sum[1] += sign * qRed(p);
        sum[2] += sign * qGreen(p);
        sum[3] += sign * qBlue(p);
    };
    for (int i = -radius; i <= radius; ++i)
        add(i, 1);
    for (int i = 0; i < count; ++i) {
        out[i * stride] = qRgba(sum[1] / width, sum[2] / width, sum[3] / width, sum[0] / width);
        add(i - radius, -1);
        add(i + radius + 1, 1);
    }
}

} // namespace

QImage blurred(const QImage &image, int radius)
{
    if (radius < 1 || image.isNull())
        return image;
    QImage a = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage b(a.size(), QImage::Format_ARGB32_Premultiplied);
    b.setDevicePixelRatio(a.devicePixelRatio());
    const int w = a.width();
    const int h = a.height();
    // Three passes of a third of the radius each spread about as far as the radius asks.
    const int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxLine(reinterpret_cast<const QRgb *>(a.constScanLine(y)), reinterpret_cast<QRgb *>(b.scanLine(y)), w, 1, r);
        const int stride = static_cast<int>(a.bytesPerLine() / sizeof(QRgb));
        for (int x = 0; x < w; ++x)
            boxLine(reinterpret_cast<const QRgb *>(b.constBits()) + x, reinterpret_cast<QRgb *>(a.bits()) + x, h, stride, r);
    }
    return a;
}

} // namespace brisvane
