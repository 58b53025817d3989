/*
 * Reduces a TZID to a zone name in steps: trim it, strip one known prefix, fold the UTC names into
 * one, then look the rest up.
 */
#include "platform/calendarstore/eds/EdsZones.h"

#include "platform/calendarstore/WallClock.h"

namespace brisvane::edszones {

std::optional<QString> ianaZone(const QString &tzid)
{
    QString id = tzid.trimmed();
    // The longer Tzfile form stands before the shorter prefix it begins with; the other way round,
    // Tzfile/Europe/Oslo would be left over and not the zone's name.
    static const QLatin1StringView prefixes[] = {
        QLatin1StringView("/freeassociation.sourceforge.net/Tzfile/"), QLatin1StringView("/freeassociation.sourceforge.net/"),
        QLatin1StringView("/softwarestudio.org/Tzfile/"), QLatin1StringView("/softwarestudio.org/Olson_20011030_5/")};
    for (const auto &prefix : prefixes) {
        if (id.startsWith(prefix)) {
            id = id.mid(prefix.size());
            break;
        }
    }
    // The data server writes UTC times as Etc/UTC.
    static const QLatin1StringView utcNames[] = {QLatin1StringView("UTC"), QLatin1StringView("Etc/UTC"),
                                                 QLatin1StringView("Etc/Zulu"), QLatin1StringView("Z")};
    // One fixed spelling lets callers compare with "UTC" exactly, as the task code does.
    for (const auto &name : utcNames)
        if (id.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("UTC");
    if (wallclock::isKnownZone(id))
        return id;
    return std::nullopt;
}

} // namespace brisvane::edszones
