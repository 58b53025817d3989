// Any bytes through the projection document reader; a document read once reads back the same
// from its own JSON form.
#include "core/BrisvaneProjection.h"

#include <cstdint>
#include <cstdlib>

using namespace brisvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto read = decodeProjection(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!read.ok())
        return 0;
    const BrisvaneProjection &projection = read.value();
    projection.hasExpectedSchema();
    projection.index();
    const auto again = decodeProjection(encodeProjection(projection));
    if (!again.ok() || !(again.value() == projection))
        std::abort();
    return 0;
}
