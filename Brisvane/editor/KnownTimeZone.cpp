#include "editor/KnownTimeZone.h"

#include "core/ZoneIdentifiers.h"

namespace brisvane {

// Known means loadable too: a name the database lists but Qt can't open is of no use here.
bool isKnownTimeZone(const QString &identifier) { return zoneids::zone(identifier).isValid(); }

std::optional<QTimeZone> knownTimeZone(const std::optional<QString> &identifier)
{
    if (!identifier)
        return std::nullopt;
    QTimeZone zone = zoneids::zone(*identifier);
    if (!zone.isValid())
        return std::nullopt;
    return zone;
}

} // namespace brisvane
