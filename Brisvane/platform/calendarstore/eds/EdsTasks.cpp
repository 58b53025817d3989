/*
 * Reads a VTODO into a StoreReminder and writes one back over the stored component. Reading finds
 * the task component, refuses one without a UID or with a RECURRENCE-ID, and converts its dates,
 * status and alarms. Writing starts from a draft of the stored text, replaces the properties a
 * reminder carries and leaves the others in place. Zone names the reader can't resolve are
 * collected for the caller, and zonesOf lists those the reminder's dates refer to.
 */
#include "platform/calendarstore/eds/EdsTasks.h"

#include "platform/calendarstore/eds/EdsAlarms.h"
#include "platform/calendarstore/eds/EdsIcal.h"
#include "platform/calendarstore/eds/EdsZones.h"

#include <libical/ical.h>

namespace brisvane::edstasks {
namespace {

using edsical::componentIn;
using edsical::removeAll;
using edsical::text;

// The value's own type picks the getter, and a missing, null or invalid date gives none. A date
// alone leaves hour, minute and second unset. A time gets a zone just when it is UTC or its TZID
// resolves; otherwise it stays floating.
std::optional<DateComponents> readDate(icalproperty *p, QStringList &unknownZones)
{
    if (!p)
        return std::nullopt;
    icalvalue *value = icalproperty_get_value(p);
    if (!value)
        return std::nullopt;
    const icaltimetype t = icalvalue_isa(value) == ICAL_DATE_VALUE ? icalvalue_get_date(value) : icalvalue_get_datetime(value);
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t))
        return std::nullopt;
    DateComponents out{t.year, t.month, t.day, {}, {}, {}, {}};
    if (t.is_date)
        return out;
    out.hour = t.hour;
    out.minute = t.minute;
    out.second = t.second;
    if (icaltime_is_utc(t)) {
        out.timeZone = QStringLiteral("UTC");
    } else if (icalparameter *tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER)) {
        const QString name = QString::fromUtf8(icalparameter_get_tzid(tzid));
        out.timeZone = edszones::ianaZone(name);
        if (!out.timeZone)
            unknownZones << name;
    }
    return out;
}

// The caller owns the returned property until it adds it to a component. An all-day date needs
// VALUE=DATE because DTSTART and DUE are date-times by default.
icalproperty *dateProperty(icalproperty_kind kind, const DateComponents &d)
{
    icalproperty *p = icalproperty_new(kind);
    icaltimetype t = icaltime_null_time();
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    if (!d.hasTime()) {
        t.is_date = 1;
        icalproperty_set_value(p, icalvalue_new_date(t));
        icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
        return p;
    }
    // Unset parts become 0, so an hour of 9 alone is written as 09:00:00.
    t.hour = d.hour.value_or(0);
    t.minute = d.minute.value_or(0);
    t.second = d.second.value_or(0);
    // UTC is carried by the time itself, written with a trailing Z, and must not have a TZID as
    // well. A time without a zone gets neither and is floating.
    const bool utc = d.timeZone && *d.timeZone == QLatin1StringView("UTC");
    if (utc)
        t.zone = icaltimezone_get_utc_timezone();
    icalproperty_set_value(p, icalvalue_new_datetime(t));
    if (d.timeZone && !utc)
        icalproperty_add_parameter(p, icalparameter_new_tzid(d.timeZone->toUtf8().constData()));
    return p;
}

} // namespace

std::optional<ReadTask> readTask(const QByteArray &ical, const QString &calendarId)
{
    icalcomponent *parsed = icalcomponent_new_from_string(ical.constData());
    // The result must hold no pointer into the parsed tree, which is freed before the return.
    auto result = readTask(parsed, ical, calendarId);
    if (parsed)
        icalcomponent_free(parsed);
    return result;
}

std::optional<ReadTask> readTask(icalcomponent *component, const QByteArray &ical, const QString &calendarId)
{
    icalcomponent *c = componentIn(component, ICAL_VTODO_COMPONENT);
    const char *uid = c ? icalcomponent_get_uid(c) : nullptr;
    // A task's occurrences are not reminders of their own.
    if (!uid || !*uid || icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
        return std::nullopt;
    ReadTask out;
    out.body = ical;
    StoreReminder &r = out.reminder;
    r.calendarItemIdentifier = QString::fromUtf8(uid);
    r.calendarIdentifier = calendarId;
    r.title = text(icalcomponent_get_summary(c));
    r.notes = text(icalcomponent_get_description(c));
    // Clamped to iCalendar's range of 0 to 9, so a stored 12 reads as 9.
    if (icalproperty *p = icalcomponent_get_first_property(c, ICAL_PRIORITY_PROPERTY))
        r.priority = qBound(0, icalproperty_get_priority(p), 9);
    r.startDateComponents = readDate(icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY), out.unknownZones);
    r.dueDateComponents = readDate(icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY), out.unknownZones);
    if (icalproperty *p = icalcomponent_get_first_property(c, ICAL_COMPLETED_PROPERTY)) {
        // COMPLETED is a UTC time in iCalendar, so one without a zone is taken as UTC, not as
        // local time.
        const icaltimetype t = icalproperty_get_completed(p);
        if (!icaltime_is_null_time(t) && icaltime_is_valid_time(t))
            r.completionDate = instantFromUnixSeconds(
                static_cast<double>(icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone())));
    }
    // Without a STATUS, a completion time says it is done.
    if (icalcomponent_get_first_property(c, ICAL_STATUS_PROPERTY))
        r.isCompleted = icalcomponent_get_status(c) == ICAL_STATUS_COMPLETED;
    else
        r.isCompleted = r.completionDate.has_value();
    r.alarms = edsalarms::read(c, 0);
    return out;
}

QByteArray writeTask(const StoreReminder &r, const QByteArray &base)
{
    const edsical::Draft draft(base, ICAL_VTODO_COMPONENT);
    icalcomponent *c = draft.component();
    // The old title and status have to be read before the code below removes the properties they
    // come from.
    const std::optional<QString> oldTitle = text(icalcomponent_get_summary(c));
    const bool wasCompleted =
        icalcomponent_get_first_property(c, ICAL_STATUS_PROPERTY) && icalcomponent_get_status(c) == ICAL_STATUS_COMPLETED;
    // DURATION goes too, because a VTODO may not have it together with DUE. STATUS and
    // PERCENT-COMPLETE are left out here, as what happens to them depends on the completion state
    // below.
    for (auto kind :
         {ICAL_UID_PROPERTY, ICAL_DTSTAMP_PROPERTY, ICAL_SUMMARY_PROPERTY, ICAL_DESCRIPTION_PROPERTY, ICAL_PRIORITY_PROPERTY,
          ICAL_DTSTART_PROPERTY, ICAL_DUE_PROPERTY, ICAL_DURATION_PROPERTY, ICAL_COMPLETED_PROPERTY})
        removeAll(c, kind);

    icalcomponent_add_property(c, icalproperty_new_uid(r.calendarItemIdentifier.toUtf8().constData()));
    icalcomponent_add_property(c, icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    if (r.title && !r.title->isEmpty())
        icalcomponent_add_property(c, icalproperty_new_summary(r.title->toUtf8().constData()));
    if (r.notes && !r.notes->isEmpty())
        icalcomponent_add_property(c, icalproperty_new_description(r.notes->toUtf8().constData()));
    // 0 means undefined in iCalendar, and leaving the property out says the same.
    if (r.priority > 0)
        icalcomponent_add_property(c, icalproperty_new_priority(r.priority));
    if (r.startDateComponents)
        icalcomponent_add_property(c, dateProperty(ICAL_DTSTART_PROPERTY, *r.startDateComponents));
    if (r.dueDateComponents)
        icalcomponent_add_property(c, dateProperty(ICAL_DUE_PROPERTY, *r.dueDateComponents));
    // Fractions of a second are cut off, as iCalendar times count whole seconds.
    if (r.completionDate)
        icalcomponent_add_property(c,
                                   icalproperty_new_completed(icaltime_from_timet_with_zone(
                                       static_cast<time_t>(unixSeconds(*r.completionDate)), 0, icaltimezone_get_utc_timezone())));

    // Another program's "in process" and its percentage stay while the reminder stays open.
    if (r.isCompleted) {
        removeAll(c, ICAL_STATUS_PROPERTY);
        removeAll(c, ICAL_PERCENTCOMPLETE_PROPERTY);
        icalcomponent_add_property(c, icalproperty_new_status(ICAL_STATUS_COMPLETED));
        icalcomponent_add_property(c, icalproperty_new_percentcomplete(100));
    } else if (wasCompleted || r.completionDate) {
        // If a completion time remains, NEEDS-ACTION must be spelled out: without a STATUS,
        // readTask would take that time to mean done. A reopened task also loses its old
        // percentage here.
        removeAll(c, ICAL_STATUS_PROPERTY);
        removeAll(c, ICAL_PERCENTCOMPLETE_PROPERTY);
        icalcomponent_add_property(c, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    }
    edsalarms::write(c, r.alarms, 0, r.title, oldTitle, edsalarms::Related::end);

    return draft.text();
}

// Names each zone once and skips dates without a time, floating times and UTC. With start and due
// both at a time in Europe/Oslo, the result is that one name.
QStringList zonesOf(const StoreReminder &r)
{
    QStringList out;
    for (const auto *d : {&r.startDateComponents, &r.dueDateComponents})
        if (*d && (*d)->hasTime() && (*d)->timeZone && *(*d)->timeZone != QLatin1StringView("UTC") &&
            !out.contains(*(*d)->timeZone))
            out << *(*d)->timeZone;
    return out;
}

} // namespace brisvane::edstasks
