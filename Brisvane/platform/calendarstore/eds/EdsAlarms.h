#pragma once

#include "platform/calendarstore/StoreEvent.h"

#include <libical/ical.h>

// An event's alarms as the VALARMs of its component, which the desktop's alarm notifier fires.
// A VALARM is ours when it reads as an alarm (a display, sound, mail or procedure alarm with a
// single trigger); the rest (repeating ones, unknown actions, mails with attachments) are kept
// through an edit untouched. Location alarms use the property names calendar servers use.
namespace brisvane::edsalarms {

// The alarms of an event lasting `duration` seconds, in the order the component holds them.
QList<Alarm> read(icalcomponent *event, double duration);

// What a new relative trigger counts from: an event's start, or a task's due date.
enum class Related { start, end };

// Replaces the VALARMs read as alarms by `alarms`. One that reads as an alarm still wanted is
// kept as stored, its own properties (the server's alarm uid, an acknowledgement) with it; its
// text follows the title unless another program wrote its own.
void write(icalcomponent *event, const QList<Alarm> &alarms, double duration, const std::optional<QString> &title,
           const std::optional<QString> &oldTitle, Related related = Related::start);

// A component's own structured location, under the name its location alarms use; none when
// it has none we can read.
std::optional<StructuredLocation> readStructuredLocation(icalcomponent *c);
// Replaces the structured location we can read; one we cannot is left as it is.
void writeStructuredLocation(icalcomponent *c, const std::optional<StructuredLocation> &where);

} // namespace brisvane::edsalarms
