#pragma once

#include <QString>
#include <QTimeZone>
#include <optional>

namespace brisvane {

// Only identifiers the zone database lists, exactly as written: QTimeZone would otherwise read
// a bare word as a POSIX rule.
bool isKnownTimeZone(const QString &identifier);

// The zone of a known identifier; none otherwise (and for none).
std::optional<QTimeZone> knownTimeZone(const std::optional<QString> &identifier);

} // namespace brisvane
