#include "platform/calendarstore/eds/EdsZones.h"

#include "platform/calendarstore/WallClock.h"

namespace brisvane::edszones {

std::optional<QString> ianaZone(const QString &tzid)
{
    QString id = tzid.trimmed();
    static const QLatin1StringView prefixes[] = {
        QLatin1StringView("/freeassociation.sourceforge.net/Tzfile/"), QLatin1StringView("/freeassociation.sourceforge.net/"),
        QLatin1StringView("/softwarestudio.org/Tzfile/"), QLatin1StringView("/softwarestudio.org/Olson_20011030_5/")};
    for (const auto &prefix : prefixes) {
        if (id.startsWith(prefix)) {
            id = id.mid(prefix.size());
            break;
        }
    }
    if (id.compare(QLatin1StringView("UTC"), Qt::CaseInsensitive) == 0 || id == QLatin1StringView("Z"))
        return QStringLiteral("UTC");
    if (wallclock::isKnownZone(id))
        return id;
    return std::nullopt;
}

} // namespace brisvane::edszones
