/*
 * Fills in an alert row, its date defaulting to the current instant, and decodes the system zone's
 * identifier.
 */
#include "editor/AdvancedEventEdit.h"

#include <QTimeZone>

namespace brisvane {

AlertEdit::AlertEdit(Timing timing, double minutes, std::optional<Instant> date)
    : id(QUuid::createUuid())
    , timing(timing)
    , minutes(minutes)
    , date(date.value_or(currentInstant()))
{
}

QString currentTimeZoneIdentifier() { return QString::fromUtf8(QTimeZone::systemTimeZoneId()); }

} // namespace brisvane
