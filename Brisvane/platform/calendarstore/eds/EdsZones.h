#pragma once

#include <QString>
#include <optional>

namespace brisvane::edszones {

// The IANA zone a TZID names: the identifier itself, or the one inside libical's long form
// ("/freeassociation.sourceforge.net/Europe/Oslo", with or without "Tzfile/"). None when no
// zone of the zone database matches.
std::optional<QString> ianaZone(const QString &tzid);

} // namespace brisvane::edszones
