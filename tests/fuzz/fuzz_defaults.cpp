// Any bytes as a settings file; what reads back writes and rereads to the same values, those
// of shapes the app does not use included, and written with its texts as read, no larger.
#include "platform/defaults/DefaultsFileFormat.h"

#include <cstdint>
#include <cstdlib>

using namespace brisvane::defaults;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Qt 6.4's parser drops a raw U+FEFF that starts a string, and where the string is a key,
    // after sorting: the object then contradicts itself (a key "data" that it does not contain).
    if (bytes.contains("\"\xef\xbb\xbf"))
        return 0;
    const auto values = decodeDefaults(bytes);
    if (!values)
        return 0;
    const auto readsBackAsRead = [&](const QByteArray &written) {
        const auto again = decodeDefaults(written);
        if (!again || again->size() != values->size())
            return false;
        for (auto it = values->cbegin(); it != values->cend(); ++it)
            if (!again->contains(it.key()) || !sameEntry(it.value(), again->value(it.key())))
                return false;
        return true;
    };
    if (!readsBackAsRead(encodeDefaults(*values)))
        std::abort();
    // Written back with each entry's text as the file held it: the same values, every text
    // found, and never a larger file.
    const FileEntries entries = fileEntries(*values, bytes);
    const QByteArray kept = encodeDefaults(*values, entries);
    if (!readsBackAsRead(kept) || entries.size() != values->size() || kept.size() > qMax(bytes.size(), qsizetype(2)))
        std::abort();
    return 0;
}
