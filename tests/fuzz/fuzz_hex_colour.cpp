// Any text through the hex colour reader; its hex form reads back to the same colour.
#include "preferences/Rgba.h"

#include <cstdint>
#include <cstdlib>

using namespace brisvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const Rgba colour = Rgba::fromHexRGBA(text);
    for (double c : {colour.red, colour.green, colour.blue, colour.alpha})
        if (!(c >= 0 && c <= 1))
            std::abort();
    const QString hex = colour.hexRGBA();
    if (hex.size() != 8 || !(Rgba::fromHexRGBA(hex) == colour))
        std::abort();
    colour.brightness();
    colour.withBrightness(0.5);
    colour.toQColor();
    return 0;
}
