#pragma once

#include "platform/calendarstore/EventRecord.h"

#include <QByteArray>

typedef struct icalcomponent_impl icalcomponent;

// Our event records as the VEVENTs Evolution Data Server holds. Only the properties a record
// carries are ours (alarms and people included, see EdsAlarms.h and EdsParticipants.h);
// everything else on a component (RDATE, CATEGORIES, CLASS, PRIORITY, ATTACH, unknown
// properties) is kept through an edit.
namespace brisvane::edscomponent {

struct ReadEvent
{
    EventRecord record; // identity set; ranges, ruleEnds and detachedWalls left to the index
    QString uid;
    QByteArray recurrenceId; // the RECURRENCE-ID value of a detached occurrence, as stored
    // The RECURRENCE-ID's own clock; the series' clock may differ (see recurrenceWallOn).
    double recurrenceWall = 0;
    std::optional<QString> recurrenceZone;
    QStringList unknownZones; // TZIDs no zone matched: their times are read as floating
    QByteArray body; // the VEVENT read
};

// The record id of a series' detached occurrence.
QString detachedId(const QString &uid, const QByteArray &recurrenceId);

// A VEVENT as a record of `calendarId`; none when the text is no event.
std::optional<ReadEvent> readEvent(const QByteArray &ical, const QString &calendarId, const QTimeZone &floatingZone);

// The same from the parsed component, `ical` its text.
std::optional<ReadEvent> readComponent(icalcomponent *component, const QByteArray &ical, const QString &calendarId,
                                       const QTimeZone &floatingZone);

// A detached occurrence's original start on its series' clock.
double recurrenceWallOn(const ReadEvent &read, const EventRecord &series, const QTimeZone &floatingZone);

// The record's VEVENT with `uid` (a detached occurrence's is its series'), built on `base`
// (the component as stored; empty for a new one). A detached occurrence takes its
// RECURRENCE-ID from `series`.
QByteArray writeEvent(const EventRecord &record, const QString &uid, const QByteArray &base, const EventRecord *series,
                      const QTimeZone &floatingZone);

// The RECURRENCE-ID value of a series' instance at `wall` on the series' clock.
QByteArray recurrenceIdOf(const EventRecord &series, double wall);

// The zones a record's times name, for the calendar to know before a write.
QStringList zonesOf(const EventRecord &record);

} // namespace brisvane::edscomponent
