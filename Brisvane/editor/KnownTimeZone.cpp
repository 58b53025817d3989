#include "editor/KnownTimeZone.h"

#include <QByteArrayList>
#include <algorithm>

namespace brisvane {

bool isKnownTimeZone(const QString &identifier)
{
    static const QByteArrayList ids = [] {
        QByteArrayList all = QTimeZone::availableTimeZoneIds();
        std::sort(all.begin(), all.end());
        return all;
    }();
    return std::binary_search(ids.cbegin(), ids.cend(), identifier.toUtf8());
}

std::optional<QTimeZone> knownTimeZone(const std::optional<QString> &identifier)
{
    if (!identifier || !isKnownTimeZone(*identifier))
        return std::nullopt;
    return QTimeZone(identifier->toUtf8());
}

} // namespace brisvane
