/*
 * Translates between VEVENT text and event records. Reading takes the event's clock from DTSTART
 * and brings the end, the exceptions and the recurrence id onto that clock, so a record's times
 * can be compared as plain numbers. Writing starts from the stored component, strips the
 * properties a record carries and adds them again from the record. Both directions share one form
 * of time, the wall: seconds from a fixed reference as read off a clock's face, with the zone kept
 * beside it.
 */
#include "platform/calendarstore/eds/EdsComponent.h"

#include "platform/calendarstore/RecurrenceText.h"
#include "platform/calendarstore/WallClock.h"
#include "platform/calendarstore/eds/EdsAlarms.h"
#include "platform/calendarstore/eds/EdsIcal.h"
#include "platform/calendarstore/eds/EdsParticipants.h"
#include "platform/calendarstore/eds/EdsZones.h"

#include <QDateTime>
#include <cmath>
#include <libical/ical.h>

namespace brisvane::edscomponent {
namespace {

using edsical::componentIn;
using edsical::removeAll;
using edsical::text;

constexpr double kDay = 86400;
// Walls count from here as if the clock were UTC, whatever its zone: 01:00 on 2 January 2001 is
// 86400 + 3600 = 90000 in Paris as in Tokyo.
const QDateTime kReference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());

// A time as a component writes it: a wall clock, and the zone of that clock.
struct Time
{
    double wall = 0;
    std::optional<QString> zone; // IANA, "UTC", or none for floating
    bool date = false;
    // Set only when a TZID matched no zone; zone is then empty, so the time counts as floating.
    std::optional<QString> unknownTzid;
};

double wallOf(const icaltimetype &t)
{
    // UTC serves only as a ruler without daylight saving, so no hour is skipped or repeated in the
    // count. The zone of t plays no part.
    const QDateTime at(QDate(t.year, t.month, t.day), t.is_date ? QTime(0, 0) : QTime(t.hour, t.minute, t.second),
                       QTimeZone::utc());
    return static_cast<double>(kReference.secsTo(at));
}

// None stands for a missing property, one without a value, and a null or invalid time alike;
// callers treat them all as absent.
std::optional<Time> readTime(icalproperty *p)
{
    if (!p)
        return std::nullopt;
    icalvalue *value = icalproperty_get_value(p);
    if (!value)
        return std::nullopt;
    // The value's own kind tells a date from a date-time, and the matching getter must be used.
    const icaltimetype t = icalvalue_isa(value) == ICAL_DATE_VALUE ? icalvalue_get_date(value) : icalvalue_get_datetime(value);
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t))
        return std::nullopt;
    Time out;
    out.wall = wallOf(t);
    out.date = t.is_date;
    // UTC is tested first, so a TZID is looked at only when the value itself is not in UTC.
    if (icaltime_is_utc(t)) {
        out.zone = QStringLiteral("UTC");
    } else if (icalparameter *tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER)) {
        const QString name = QString::fromUtf8(icalparameter_get_tzid(tzid));
        out.zone = edszones::ianaZone(name);
        if (!out.zone)
            out.unknownTzid = name;
    }
    return out;
}

// The wall of `t` on the clock of `zone`.
double wallOn(const Time &t, const std::optional<QString> &zone, const QTimeZone &floatingZone)
{
    // A date names the same day on every clock and must not shift with a zone; equal zones need no
    // conversion.
    if (t.zone == zone || t.date)
        return t.wall;
    // Goes through the instant: 15:00 UTC (54000 into the day) asked for on a clock two hours
    // ahead comes out as 17:00 (61200).
    const Instant at = wallclock::clock(t.zone, floatingZone).toInstant(t.wall);
    return wallclock::clock(zone, floatingZone).fromInstant(at);
}

icaltimetype icalTime(double wall, bool date, bool utc)
{
    // Rounds down before the cast, which would otherwise round towards zero: -0.5 becomes -1, the
    // last second of 31 December 2000, and not midnight. For a date the time of day is then
    // dropped, so 90000 gives 2 January 2001.
    const QDateTime at = kReference.addSecs(static_cast<qint64>(std::floor(wall)));
    icaltimetype t = icaltime_null_time();
    t.year = at.date().year();
    t.month = at.date().month();
    t.day = at.date().day();
    t.is_date = date ? 1 : 0;
    if (!date) {
        t.hour = at.time().hour();
        t.minute = at.time().minute();
        t.second = at.time().second();
        if (utc)
            t.zone = icaltimezone_get_utc_timezone();
    }
    return t;
}

// Sets a time property's value in the record's form: a date, UTC, a zone's clock or floating.
void setTime(icalproperty *p, double wall, bool date, const std::optional<QString> &zone)
{
    // UTC is carried by the value itself, with its Z, so TZID is left for named zones and a
    // floating time gets neither. Parameters are added and not replaced, so p should be a new
    // property.
    const bool utc = zone && *zone == QLatin1StringView("UTC");
    const icaltimetype t = icalTime(wall, date, utc);
    icalproperty_set_value(p, date ? icalvalue_new_date(t) : icalvalue_new_datetime(t));
    if (date)
        icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
    else if (zone && !utc)
        icalproperty_add_parameter(p, icalparameter_new_tzid(zone->toUtf8().constData()));
}

void putText(icalcomponent *c, icalproperty *(*make)(const char *), const std::optional<QString> &value)
{
    if (value && !value->isEmpty())
        icalcomponent_add_property(c, make(value->toUtf8().constData()));
}

QByteArray valueText(icalproperty *p)
{
    // The string sits in a temporary buffer that libical reuses, hence the copy.
    const char *v = icalproperty_get_value_as_string(p);
    return v ? QByteArray(v) : QByteArray();
}

} // namespace

QString detachedId(const QString &uid, const QByteArray &recurrenceId)
{
    // With uid "abc" and value "20240105T090000" the id is "abc/20240105T090000". It is built from
    // the stored text, so the same instant written in another form gives another id.
    return uid + QLatin1Char('/') + QString::fromLatin1(recurrenceId);
}

std::optional<ReadEvent> readEvent(const QByteArray &ical, const QString &calendarId, const QTimeZone &floatingZone)
{
    icalcomponent *parsed = icalcomponent_new_from_string(ical.constData());
    // Text that does not parse gives null, which readComponent answers with none. The result holds
    // its own copies, so the tree can be freed right after.
    auto result = readComponent(parsed, ical, calendarId, floatingZone);
    if (parsed)
        icalcomponent_free(parsed);
    return result;
}

std::optional<ReadEvent> readComponent(icalcomponent *component, const QByteArray &ical, const QString &calendarId,
                                       const QTimeZone &floatingZone)
{
    icalcomponent *c = componentIn(component, ICAL_VEVENT_COMPONENT);
    std::optional<ReadEvent> result;
    const char *uid = c ? icalcomponent_get_uid(c) : nullptr;
    const auto start = c ? readTime(icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY)) : std::nullopt;
    // Without a UID there is no identity and without a readable DTSTART no clock, so either lack
    // makes the whole component unreadable.
    if (uid && *uid && start) {
        ReadEvent out;
        EventRecord &r = out.record;
        out.uid = QString::fromUtf8(uid);
        out.body = ical;
        r.id = out.uid;
        r.calendarId = calendarId;
        r.title = text(icalcomponent_get_summary(c));
        r.location = text(icalcomponent_get_location(c));
        r.structuredLocation = edsalarms::readStructuredLocation(c);
        r.notes = text(icalcomponent_get_description(c));
        if (icalproperty *url = icalcomponent_get_first_property(c, ICAL_URL_PROPERTY))
            if (const auto u = text(icalproperty_get_url(url)))
                r.url = QUrl(*u);
        r.allDay = start->date;
        // This zone is the clock for the times below, so it has to be set before the end,
        // exceptions and recurrence id are converted.
        r.timeZone = start->date ? std::nullopt : start->zone;
        if (start->unknownTzid)
            out.unknownZones << *start->unknownTzid;
        r.startWall = start->wall;
        const auto end = readTime(icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY));
        if (end) {
            // The end may name another zone. A start at 10:00 one hour ahead of UTC with an end at
            // 12:00 UTC gives an end wall of 13:00, three hours long.
            r.endWall = wallOn(*end, r.timeZone, floatingZone);
            if (end->unknownTzid)
                out.unknownZones << *end->unknownTzid;
        } else if (icalproperty *d = icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY)) {
            r.endWall = r.startWall + icaldurationtype_as_int(icalproperty_get_duration(d));
        } else {
            // With neither DTEND nor DURATION, an all-day event lasts its one day and a timed one
            // ends as it starts.
            r.endWall = r.startWall + (r.allDay ? kDay : 0);
        }
        // An end before the start is pulled up to it, so the length passed to the alarms is not
        // negative.
        r.endWall = std::max(r.endWall, r.startWall);
        r.alarms = edsalarms::read(c, r.endWall - r.startWall);
        r.organizer = edsparticipants::readOrganizer(c);
        r.attendees = edsparticipants::readAttendees(c);
        if (icalproperty *t = icalcomponent_get_first_property(c, ICAL_TRANSP_PROPERTY))
            r.availability =
                icalproperty_get_transp(t) == ICAL_TRANSP_TRANSPARENT ? EventAvailability::free : EventAvailability::busy;
        switch (icalcomponent_get_status(c)) {
        case ICAL_STATUS_CONFIRMED: r.status = EventStatus::confirmed; break;
        case ICAL_STATUS_TENTATIVE: r.status = EventStatus::tentative; break;
        case ICAL_STATUS_CANCELLED: r.status = EventStatus::canceled; break;
        default: r.status = EventStatus::none; break;
        }
        const QTimeZone zone = wallclock::zone(r.timeZone, floatingZone);
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            if (const auto rule = recurrence::ruleFromRRule(QString::fromUtf8(valueText(p)), zone))
                r.rules << *rule;
        }
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
            if (const auto t = readTime(p))
                r.exceptionWalls.push_back(wallOn(*t, r.timeZone, floatingZone));
        }
        // The properties may stand in any order in the component; the record holds its exceptions
        // ascending.
        std::sort(r.exceptionWalls.begin(), r.exceptionWalls.end());
        if (icalproperty *rid = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
            // Only a readable RECURRENCE-ID makes this a detached occurrence; otherwise the record
            // keeps the plain uid as its id and has no seriesId.
            if (const auto t = readTime(rid)) {
                out.recurrenceId = valueText(rid);
                r.seriesId = out.uid;
                r.id = detachedId(out.uid, out.recurrenceId);
                // The series' clock is the occurrence's own unless the series says otherwise;
                // the index puts it right once it has the series.
                r.recurrenceWall = wallOn(*t, r.timeZone, floatingZone);
                // Kept as written, next to the converted wall above, so that recurrenceWallOn can
                // convert it afresh once the series is known.
                out.recurrenceWall = t->wall;
                out.recurrenceZone = t->date ? std::nullopt : t->zone;
                // An occurrence stands for one instance, so rules found on its component are not
                // kept.
                r.rules.clear();
            }
        }
        result = std::move(out);
    }
    return result;
}

double recurrenceWallOn(const ReadEvent &read, const EventRecord &series, const QTimeZone &floatingZone)
{
    Time t;
    t.wall = read.recurrenceWall;
    t.zone = read.recurrenceZone;
    // For an all-day series the target is the floating clock. A RECURRENCE-ID that is a date has
    // no zone either, so the two match and the wall comes back unchanged.
    return wallOn(t, series.allDay ? std::nullopt : series.timeZone, floatingZone);
}

QByteArray recurrenceIdOf(const EventRecord &series, double wall)
{
    icalproperty *p = icalproperty_new(ICAL_RECURRENCEID_PROPERTY);
    // Uses the same setTime as writeEvent, so both give the same text for the same wall. Wall
    // 90000 is "20010102T010000Z" in a UTC series and "20010102" in an all-day one; a TZID is a
    // parameter and not part of the value.
    setTime(p, wall, series.allDay, series.timeZone);
    const QByteArray out = valueText(p);
    icalproperty_free(p);
    return out;
}

QByteArray writeEvent(const EventRecord &r, const QString &uid, const QByteArray &base, const EventRecord *series,
                      const QTimeZone &floatingZone)
{
    const edsical::Draft draft(base, ICAL_VEVENT_COMPONENT);
    icalcomponent *c = draft.component();
    // Read before the summary is removed below; edsalarms::write gets it together with the new
    // title.
    const std::optional<QString> oldTitle = text(icalcomponent_get_summary(c));
    // What is listed here is rebuilt from the record, and other kinds stay on the component.
    // DURATION goes too, because DTEND is written below and a VEVENT may not have both.
    for (auto kind :
         {ICAL_UID_PROPERTY, ICAL_DTSTAMP_PROPERTY, ICAL_SUMMARY_PROPERTY, ICAL_LOCATION_PROPERTY, ICAL_DESCRIPTION_PROPERTY,
          ICAL_URL_PROPERTY, ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_DURATION_PROPERTY, ICAL_TRANSP_PROPERTY,
          ICAL_STATUS_PROPERTY, ICAL_RRULE_PROPERTY, ICAL_EXDATE_PROPERTY, ICAL_RECURRENCEID_PROPERTY})
        removeAll(c, kind);

    // The series is needed as well as the record's own mark, since RECURRENCE-ID is written in the
    // series' form.
    const bool detached = r.isDetached() && series;
    icalcomponent_add_property(c, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(c, icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    putText(c, icalproperty_new_summary, r.title);
    putText(c, icalproperty_new_location, r.location);
    edsalarms::writeStructuredLocation(c, r.structuredLocation);
    putText(c, icalproperty_new_description, r.notes);
    if (r.url)
        putText(c, icalproperty_new_url, r.url->toString(QUrl::FullyEncoded));

    const std::optional<QString> zone = r.allDay ? std::nullopt : r.timeZone;
    icalproperty *start = icalproperty_new(ICAL_DTSTART_PROPERTY);
    setTime(start, r.startWall, r.allDay, zone);
    icalcomponent_add_property(c, start);
    icalproperty *end = icalproperty_new(ICAL_DTEND_PROPERTY);
    // An all-day event ends on the morning after its last day.
    const double endWall = r.allDay ? std::max(r.startWall + kDay, std::ceil(r.endWall / kDay) * kDay) : r.endWall;
    // For an all-day event starting at 0, an end of 86399 rounds up to 86400, an end of 86400
    // stays, and an end of 0 is raised to 86400, so DTEND is 2 January in each case.
    setTime(end, endWall, r.allDay, zone);
    icalcomponent_add_property(c, end);

    if (r.availability == EventAvailability::free)
        icalcomponent_add_property(c, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    else
        icalcomponent_add_property(c, icalproperty_new_transp(ICAL_TRANSP_OPAQUE));
    switch (r.status) {
    case EventStatus::confirmed: icalcomponent_add_property(c, icalproperty_new_status(ICAL_STATUS_CONFIRMED)); break;
    case EventStatus::tentative: icalcomponent_add_property(c, icalproperty_new_status(ICAL_STATUS_TENTATIVE)); break;
    case EventStatus::canceled: icalcomponent_add_property(c, icalproperty_new_status(ICAL_STATUS_CANCELLED)); break;
    case EventStatus::none: break;
    }

    if (detached) {
        icalproperty *rid = icalproperty_new(ICAL_RECURRENCEID_PROPERTY);
        // Takes the series' date form and zone, not the occurrence's, so it still names the
        // original instance when the occurrence was moved to another zone or made all-day.
        setTime(rid, r.recurrenceWall, series->allDay, series->timeZone);
        icalcomponent_add_property(c, rid);
    } else {
        for (const auto &rule : r.rules) {
            const QByteArray line = "RRULE:" + recurrence::rruleText(rule).toUtf8();
            if (icalproperty *p = icalproperty_new_from_string(line.constData()))
                icalcomponent_add_property(c, p);
        }
        for (double wall : r.exceptionWalls) {
            icalproperty *p = icalproperty_new(ICAL_EXDATE_PROPERTY);
            // Same form as DTSTART, so that an exception lines up with the instance it removes.
            setTime(p, wall, r.allDay, zone);
            icalcomponent_add_property(c, p);
        }
    }
    edsparticipants::write(c, r.organizer, r.attendees);
    // The length is the record's own and not that of the rounded DTEND; readComponent passes the
    // same difference when it reads alarms.
    edsalarms::write(c, r.alarms, r.endWall - r.startWall, r.title, oldTitle);
    Q_UNUSED(floatingZone);

    return draft.text();
}

QStringList zonesOf(const EventRecord &record)
{
    // These are the cases where setTime writes no TZID: dates, floating times and UTC.
    if (record.allDay || !record.timeZone || *record.timeZone == QLatin1StringView("UTC"))
        return {};
    return {*record.timeZone};
}

} // namespace brisvane::edscomponent
