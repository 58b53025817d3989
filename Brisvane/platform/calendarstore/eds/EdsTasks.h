#pragma once

#include "platform/calendarstore/StoreReminder.h"

#include <QByteArray>
#include <QStringList>

typedef struct icalcomponent_impl icalcomponent;

// Reminders as the VTODOs of the desktop's task lists. A VTODO's UID is the reminder's id.
// Only the properties a reminder carries are ours; the rest (CATEGORIES, CLASS, a percentage
// short of done, unknown properties) is kept through an edit. Relative alarms count from the
// due date, as the VALARM's RELATED=END says.
namespace brisvane::edstasks {

struct ReadTask
{
    StoreReminder reminder;
    QStringList unknownZones; // TZIDs no zone matched: their times are read as floating
    QByteArray body; // the VTODO read
};

// A VTODO (or a calendar holding one) as a reminder of `calendarId`; none when it is no task.
std::optional<ReadTask> readTask(icalcomponent *component, const QByteArray &ical, const QString &calendarId);
std::optional<ReadTask> readTask(const QByteArray &ical, const QString &calendarId);

// The reminder's VTODO, built on `base` (the component as stored; empty for a new one).
QByteArray writeTask(const StoreReminder &reminder, const QByteArray &base);

// The zones a reminder's dates name, for the task list to know before a write.
QStringList zonesOf(const StoreReminder &reminder);

} // namespace brisvane::edstasks
