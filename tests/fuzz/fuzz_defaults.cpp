// Any bytes as a settings file; what reads back writes and rereads to the same values.
#include "platform/defaults/DefaultsFileFormat.h"

#include <cstdint>
#include <cstdlib>

using namespace brisvane::defaults;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto values = decodeDefaults(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!values)
        return 0;
    for (const auto &value : *values)
        if (!kindOf(value))
            std::abort(); // a value of a kind the file does not keep
    const auto again = decodeDefaults(encodeDefaults(*values));
    if (!again || again->size() != values->size())
        std::abort();
    for (auto it = values->cbegin(); it != values->cend(); ++it)
        if (!again->contains(it.key()) || !sameValue(again->value(it.key()), it.value()))
            std::abort();
    return 0;
}
