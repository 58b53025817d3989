/*
 * Translates between Participant values and libical's organizer and attendee properties. Reading
 * turns a property into a value; writing detaches the stored properties, reuses those whose
 * address matches a person and frees what is left over. Both directions share one status table and
 * one reader, so a reused property changes just in the fields a read would report as different.
 */
#include "platform/calendarstore/eds/EdsParticipants.h"

#include <vector>

namespace brisvane::edsparticipants {
namespace {

// Searched in both directions, so a status or a PARTSTAT must not appear twice. A PARTSTAT outside
// the table leaves the participant's default status on reading.
constexpr std::pair<ParticipantStatus, icalparameter_partstat> kStatuses[] = {
    {ParticipantStatus::pending, ICAL_PARTSTAT_NEEDSACTION}, {ParticipantStatus::accepted, ICAL_PARTSTAT_ACCEPTED},
    {ParticipantStatus::declined, ICAL_PARTSTAT_DECLINED},   {ParticipantStatus::tentative, ICAL_PARTSTAT_TENTATIVE},
    {ParticipantStatus::delegated, ICAL_PARTSTAT_DELEGATED}, {ParticipantStatus::completed, ICAL_PARTSTAT_COMPLETED},
    {ParticipantStatus::inProcess, ICAL_PARTSTAT_INPROCESS},
};

// The getter must fit the property's kind. The text belongs to the property, so use it before the
// property is changed or freed.
const char *addressOf(icalproperty *p)
{
    return icalproperty_isa(p) == ICAL_ORGANIZER_PROPERTY ? icalproperty_get_organizer(p) : icalproperty_get_attendee(p);
}

Participant readParticipant(icalproperty *p)
{
    Participant out;
    out.url = QUrl(QString::fromUtf8(addressOf(p)));
    if (icalparameter *cn = icalproperty_get_first_parameter(p, ICAL_CN_PARAMETER))
        out.name = QString::fromUtf8(icalparameter_get_cn(cn));
    if (icalparameter *status = icalproperty_get_first_parameter(p, ICAL_PARTSTAT_PARAMETER)) {
        const icalparameter_partstat value = icalparameter_get_partstat(status);
        for (const auto &[ours, theirs] : kStatuses)
            if (theirs == value)
                out.participantStatus = ours;
    }
    return out;
}

// The pointers are gathered first because the component has a single built-in cursor, which
// removing properties during the walk would disturb.
std::vector<icalproperty *> properties(icalcomponent *c, icalproperty_kind kind)
{
    std::vector<icalproperty *> out;
    for (icalproperty *p = icalcomponent_get_first_property(c, kind); p; p = icalcomponent_get_next_property(c, kind))
        out.push_back(p);
    return out;
}

QByteArray urlText(const Participant &p) { return p.url.toString(QUrl::FullyEncoded).toUtf8(); }

// The stored property of `who`, or a new one; only what differs from it is set.
icalproperty *propertyFor(const Participant &who, icalproperty_kind kind, std::vector<icalproperty *> &stored)
{
    const QByteArray url = urlText(who);
    auto same = std::find_if(stored.begin(), stored.end(),
                             [&](icalproperty *p) { return p && qstricmp(addressOf(p), url.constData()) == 0; });
    icalproperty *p = nullptr;
    if (same != stored.end()) {
        // Emptying the slot claims the property: write frees only what is left, and a second
        // person with the same address gets the next match or a new property.
        p = *same;
        *same = nullptr;
    } else {
        p = kind == ICAL_ORGANIZER_PROPERTY ? icalproperty_new_organizer(url.constData())
                                            : icalproperty_new_attendee(url.constData());
    }
    // A new property reads back with its address alone, so a name or a non-default status counts
    // as a difference and is added.
    const Participant was = readParticipant(p);
    if (was.url != who.url) {
        if (kind == ICAL_ORGANIZER_PROPERTY)
            icalproperty_set_organizer(p, url.constData());
        else
            icalproperty_set_attendee(p, url.constData());
    }
    if (was.name != who.name) {
        icalproperty_remove_parameter_by_kind(p, ICAL_CN_PARAMETER);
        if (who.name)
            icalproperty_add_parameter(p, icalparameter_new_cn(who.name->toUtf8().constData()));
    }
    // A stored PARTSTAT the table lacks reads as the default, so it survives while the person's
    // status is still the default.
    if (was.participantStatus != who.participantStatus) {
        icalproperty_remove_parameter_by_kind(p, ICAL_PARTSTAT_PARAMETER);
        for (const auto &[ours, theirs] : kStatuses)
            if (ours == who.participantStatus)
                icalproperty_add_parameter(p, icalparameter_new_partstat(theirs));
    }
    return p;
}

} // namespace

std::optional<Participant> readOrganizer(icalcomponent *event)
{
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_ORGANIZER_PROPERTY))
        return readParticipant(p);
    return std::nullopt;
}

QList<Participant> readAttendees(icalcomponent *event)
{
    QList<Participant> out;
    for (icalproperty *p : properties(event, ICAL_ATTENDEE_PROPERTY))
        out << readParticipant(p);
    return out;
}

void write(icalcomponent *event, const std::optional<Participant> &organizer, const QList<Participant> &attendees)
{
    for (auto kind : {ICAL_ORGANIZER_PROPERTY, ICAL_ATTENDEE_PROPERTY}) {
        std::vector<icalproperty *> stored = properties(event, kind);
        // Removing detaches a property without freeing it, so this function owns the stored ones
        // until they are added again or freed below.
        for (icalproperty *p : stored)
            icalcomponent_remove_property(event, p);
        if (kind == ICAL_ORGANIZER_PROPERTY && organizer)
            icalcomponent_add_property(event, propertyFor(*organizer, kind, stored));
        if (kind == ICAL_ATTENDEE_PROPERTY)
            for (const Participant &who : attendees)
                icalcomponent_add_property(event, propertyFor(who, kind, stored));
        for (icalproperty *p : stored)
            if (p)
                icalproperty_free(p);
    }
}

} // namespace brisvane::edsparticipants
