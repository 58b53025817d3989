#pragma once

#include "editor/AdvancedEventEdit.h"
#include "editor/EventAdvancedMetadata.h"

#include <QStringList>
#include <QTimeZone>

// The rules of the time-zone section of the editor card. A typed or stored identifier reaches
// QTimeZone only through the zone database check the store makes (core/ZoneIdentifiers.h).
namespace brisvane::zonecontrols {

inline constexpr qsizetype kMenuLimit = 30;

// The zones the menu offers: the system's list of zones, in its order, less any name the
// database check would refuse, so that nothing offered fails the save.
QStringList menuIdentifiers();

// The identifiers containing the typed text, trimmed, in any letter case, in the order of
// `known`; all of them for blank text. At most `limit`.
QStringList matchingIdentifiers(const QString &typed, const QStringList &known, qsizetype limit = kMenuLimit);

// The menu's first item: "Current: " and the system zone's identifier.
QString currentZoneItem();

// Under "Keep current time zone": the stored zone, or "Floating local time".
QString keptZoneLine(const EventAdvancedMetadata &metadata);

// The zone the card shows and edits its dates in: the kept or chosen zone when the database
// names it exactly as written, else the system zone.
QTimeZone effectiveTimeZone(const AdvancedEventEdit &edit, const EventAdvancedMetadata &metadata);

} // namespace brisvane::zonecontrols
