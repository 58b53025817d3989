// Any bytes as a settings file; what reads back writes and rereads to the same values, those
// of shapes the app does not use included.
#include "platform/defaults/DefaultsFileFormat.h"

#include <QJsonValue>
#include <cstdint>
#include <cstdlib>

using namespace brisvane::defaults;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto values = decodeDefaults(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!values)
        return 0;
    // Entries of other shapes come back as their JSON value, to be written back unchanged.
    const auto same = [](const QVariant &a, const QVariant &b) {
        return kindOf(a) ? sameValue(a, b) : !kindOf(b) && a.value<QJsonValue>() == b.value<QJsonValue>();
    };
    const auto again = decodeDefaults(encodeDefaults(*values));
    if (!again || again->size() != values->size())
        std::abort();
    for (auto it = values->cbegin(); it != values->cend(); ++it)
        if (!again->contains(it.key()) || !same(it.value(), again->value(it.key())))
            std::abort();
    return 0;
}
