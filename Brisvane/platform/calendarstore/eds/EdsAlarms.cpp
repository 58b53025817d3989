/*
 * Turns the VALARMs of a libical component into Alarm values and back, and does the same for the
 * structured location a component carries itself. readAlarm decides which VALARMs can be held as
 * an Alarm; read hands those out and write takes out the same ones, so what the caller never saw
 * stays in the component. write puts a stored VALARM that equals a wanted alarm back with its text
 * fitted to the title, and builds the others with newAlarm. Nothing is kept between calls: the
 * component is changed in place.
 */
#include "platform/calendarstore/eds/EdsAlarms.h"

#include <QLocale>
#include <vector>

namespace brisvane::edsalarms {
namespace {

// The names calendar servers give location alarms.
constexpr const char *kProximity = "X-APPLE-PROXIMITY";
constexpr const char *kStructuredLocation = "X-APPLE-STRUCTURED-LOCATION";
constexpr const char *kRadius = "X-APPLE-RADIUS";
constexpr const char *kTitle = "X-TITLE";

// libical keeps the position of a first/next walk inside the component, so the properties are
// gathered first and a caller may remove some while it loops. The pointers still belong to the
// component.
std::vector<icalproperty *> properties(icalcomponent *c, icalproperty_kind kind)
{
    std::vector<icalproperty *> out;
    for (icalproperty *p = icalcomponent_get_first_property(c, kind); p; p = icalcomponent_get_next_property(c, kind))
        out.push_back(p);
    return out;
}

// The first match wins. Names are compared without regard to case, as iCalendar names are.
icalproperty *xProperty(icalcomponent *c, const char *name)
{
    for (icalproperty *p : properties(c, ICAL_X_PROPERTY))
        if (qstricmp(icalproperty_get_x_name(p), name) == 0)
            return p;
    return nullptr;
}

const char *xParameter(icalproperty *p, const char *name)
{
    for (icalparameter *a = icalproperty_get_first_parameter(p, ICAL_X_PARAMETER); a;
         a = icalproperty_get_next_parameter(p, ICAL_X_PARAMETER))
        if (qstricmp(icalparameter_get_xname(a), name) == 0)
            return icalparameter_get_xvalue(a);
    return nullptr;
}

// The shortest digits that read back as the same double, so a location compares equal after a
// round trip. The decimal point is a dot in any locale, which matters because a comma parts
// latitude from longitude.
QString number(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

QString withoutMailto(const char *address)
{
    QString out = QString::fromUtf8(address ? address : "");
    if (out.startsWith(QLatin1StringView("mailto:"), Qt::CaseInsensitive))
        out.remove(0, 7);
    return out;
}

// A value that is neither empty nor a readable geo: gives nothing, which tells callers to leave
// the property alone. An empty value still gives a location, made of the title and radius
// parameters.
std::optional<StructuredLocation> structuredLocation(icalproperty *p)
{
    StructuredLocation out;
    if (const char *title = xParameter(p, kTitle))
        out.title = QString::fromUtf8(title);
    if (const char *radius = xParameter(p, kRadius))
        out.radius = QByteArray(radius).toDouble();
    const QString value = QString::fromUtf8(icalproperty_get_x(p));
    if (value.startsWith(QLatin1StringView("geo:"), Qt::CaseInsensitive)) {
        // "geo:52.5,13.4" splits into 52.5 and 13.4. Without a comma the second part is an empty
        // string, which fails the number check; parts after the second are ignored.
        const QStringList parts = value.mid(4).split(QLatin1Char(','));
        bool latOk = false, lonOk = false;
        const GeoLocation geo{parts.value(0).toDouble(&latOk), parts.value(1).toDouble(&lonOk)};
        if (!latOk || !lonOk)
            return std::nullopt;
        out.geoLocation = geo;
    } else if (!value.isEmpty()) {
        return std::nullopt;
    }
    return out;
}

// The alarm a VALARM is, when it is one we can write again as it was.
std::optional<Alarm> readAlarm(icalcomponent *valarm, double duration)
{
    // REPEAT:0 means no repetition and passes. newAlarm writes no REPEAT, so a higher count would
    // be lost on the way back.
    if (icalproperty *repeat = icalcomponent_get_first_property(valarm, ICAL_REPEAT_PROPERTY))
        if (icalproperty_get_repeat(repeat) > 0)
            return std::nullopt;
    Alarm alarm;
    icalproperty *action = icalcomponent_get_first_property(valarm, ICAL_ACTION_PROPERTY);
    // A VALARM without an ACTION is refused too, through the default case.
    switch (action ? icalproperty_get_action(action) : ICAL_ACTION_NONE) {
    case ICAL_ACTION_DISPLAY: alarm.type = AlarmType::display; break;
    case ICAL_ACTION_AUDIO: alarm.type = AlarmType::audio; break;
    case ICAL_ACTION_EMAIL: alarm.type = AlarmType::email; break;
    case ICAL_ACTION_PROCEDURE: alarm.type = AlarmType::procedure; break;
    default: return std::nullopt;
    }
    const auto triggers = properties(valarm, ICAL_TRIGGER_PROPERTY);
    if (triggers.size() != 1)
        return std::nullopt;
    const icaltriggertype trigger = icalproperty_get_trigger(triggers[0]);
    if (!icaltime_is_null_time(trigger.time)) {
        if (!icaltime_is_utc(trigger.time))
            return std::nullopt; // an absolute trigger is UTC; anything else we would move
        alarm.absoluteDate = instantFromUnixSeconds(static_cast<double>(icaltime_as_timet(trigger.time)));
    } else {
        // A null time means the trigger is a duration: -PT15M gives -900, counted from the start.
        // With RELATED=END and a duration of 3600 it becomes 2700, so both kinds are held as
        // offsets from the start.
        alarm.relativeOffset = icaldurationtype_as_int(trigger.duration);
        icalparameter *related = icalproperty_get_first_parameter(triggers[0], ICAL_RELATED_PARAMETER);
        if (related && icalparameter_get_related(related) == ICAL_RELATED_END)
            alarm.relativeOffset += duration;
    }
    const auto attachments = properties(valarm, ICAL_ATTACH_PROPERTY);
    if (alarm.type != AlarmType::audio && !attachments.empty())
        return std::nullopt; // a mail's attachments, a procedure's program: not ours to drop
    // Just an audio alarm gets here with an attachment. A single URL fits soundName; a second
    // attachment or embedded data does not.
    if (!attachments.empty()) {
        icalattach *attach = icalproperty_get_attach(attachments[0]);
        if (attachments.size() > 1 || !attach || !icalattach_get_is_url(attach))
            return std::nullopt;
        alarm.soundName = QString::fromUtf8(icalattach_get_url(attach));
    }
    const auto attendees = properties(valarm, ICAL_ATTENDEE_PROPERTY);
    if (alarm.type == AlarmType::email && !attendees.empty()) {
        if (attendees.size() > 1)
            return std::nullopt;
        alarm.emailAddress = withoutMailto(icalproperty_get_attendee(attendees[0]));
    }
    if (icalproperty *proximity = xProperty(valarm, kProximity)) {
        const QByteArray value = QByteArray(icalproperty_get_x(proximity)).toUpper();
        if (value == "ARRIVE")
            alarm.proximity = AlarmProximity::enter;
        else if (value == "DEPART")
            alarm.proximity = AlarmProximity::leave;
        else
            return std::nullopt;
    }
    // A location we cannot read refuses the whole alarm, so write leaves the VALARM where it is.
    if (icalproperty *location = xProperty(valarm, kStructuredLocation)) {
        alarm.structuredLocation = structuredLocation(location);
        if (!alarm.structuredLocation)
            return std::nullopt;
    }
    return alarm;
}

icalproperty *xNamed(const char *name, const QString &value)
{
    icalproperty *p = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(p, name);
    return p;
}

void addXParameter(icalproperty *p, const char *name, const QString &value)
{
    icalparameter *a = icalparameter_new_x(value.toUtf8().constData());
    icalparameter_set_xname(a, name);
    icalproperty_add_parameter(p, a);
}

icalproperty *structuredLocationProperty(const StructuredLocation &where)
{
    const QString value = where.geoLocation
        ? QStringLiteral("geo:%1,%2").arg(number(where.geoLocation->latitude), number(where.geoLocation->longitude))
        : QString();
    icalproperty *p = xNamed(kStructuredLocation, value);
    addXParameter(p, kRadius, number(where.radius));
    if (where.title)
        addXParameter(p, kTitle, *where.title);
    return p;
}

icalcomponent *newAlarm(const Alarm &alarm, const QByteArray &title, Related related)
{
    icalcomponent *valarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalproperty_action action = ICAL_ACTION_DISPLAY;
    switch (alarm.type) {
    case AlarmType::display: action = ICAL_ACTION_DISPLAY; break;
    case AlarmType::audio: action = ICAL_ACTION_AUDIO; break;
    case AlarmType::email: action = ICAL_ACTION_EMAIL; break;
    case AlarmType::procedure: action = ICAL_ACTION_PROCEDURE; break;
    }
    icalcomponent_add_property(valarm, icalproperty_new_action(action));
    // libical writes the time when it is not null and the duration otherwise, so both are cleared
    // first and one is then set. An offset of 0 leaves both null and fires at the reference point
    // itself.
    icaltriggertype trigger;
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    if (alarm.absoluteDate)
        trigger.time = icaltime_from_timet_with_zone(static_cast<time_t>(unixSeconds(*alarm.absoluteDate)), 0,
                                                     icaltimezone_get_utc_timezone());
    else
        trigger.duration = icaldurationtype_from_int(static_cast<int>(alarm.relativeOffset));
    icalproperty *t = icalproperty_new_trigger(trigger);
    // A TRIGGER is a duration unless VALUE says otherwise, and counts from the start unless
    // RELATED does, so just the other cases are marked.
    if (alarm.absoluteDate)
        icalproperty_add_parameter(t, icalparameter_new_value(ICAL_VALUE_DATETIME));
    else if (related == Related::end)
        icalproperty_add_parameter(t, icalparameter_new_related(ICAL_RELATED_END));
    icalcomponent_add_property(valarm, t);
    // iCalendar requires a DESCRIPTION in display and mail alarms, and a SUMMARY in mail alarms as
    // well.
    if (alarm.type != AlarmType::audio)
        icalcomponent_add_property(valarm, icalproperty_new_description(title.constData()));
    if (alarm.type == AlarmType::email) {
        icalcomponent_add_property(valarm, icalproperty_new_summary(title.constData()));
        if (alarm.emailAddress)
            icalcomponent_add_property(valarm, icalproperty_new_attendee(("mailto:" + alarm.emailAddress->toUtf8()).constData()));
    }
    if (alarm.soundName && alarm.type == AlarmType::audio) {
        icalattach *attach = icalattach_new_from_url(alarm.soundName->toUtf8().constData());
        icalcomponent_add_property(valarm, icalproperty_new_attach(attach));
        // The property holds its own reference to the attachment, so ours is dropped.
        icalattach_unref(attach);
    }
    if (alarm.proximity != AlarmProximity::none)
        icalcomponent_add_property(
            valarm,
            xNamed(kProximity, alarm.proximity == AlarmProximity::enter ? QStringLiteral("ARRIVE") : QStringLiteral("DEPART")));
    if (alarm.structuredLocation)
        icalcomponent_add_property(valarm, structuredLocationProperty(*alarm.structuredLocation));
    return valarm;
}

// A kept alarm's text was the old title (or none): it follows the new one.
void retitle(icalcomponent *valarm, const QByteArray &title, const QByteArray &oldTitle)
{
    // When the title goes from Lunch to Dinner, a text of Lunch or an empty one becomes Dinner,
    // and "Bring cake" stays. A property that is absent is not added.
    for (auto kind : {ICAL_DESCRIPTION_PROPERTY, ICAL_SUMMARY_PROPERTY}) {
        icalproperty *p = icalcomponent_get_first_property(valarm, kind);
        if (!p)
            continue;
        const char *text = kind == ICAL_DESCRIPTION_PROPERTY ? icalproperty_get_description(p) : icalproperty_get_summary(p);
        if (!text || !*text || oldTitle == text) {
            if (kind == ICAL_DESCRIPTION_PROPERTY)
                icalproperty_set_description(p, title.constData());
            else
                icalproperty_set_summary(p, title.constData());
        }
    }
}

} // namespace

QList<Alarm> read(icalcomponent *event, double duration)
{
    QList<Alarm> out;
    for (icalcomponent *a = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT))
        if (const auto alarm = readAlarm(a, duration))
            out << *alarm;
    return out;
}

// `duration` must be the one the offsets in `alarms` were read with: an alarm stored relative to
// the end gets it added in readAlarm, and would otherwise match none of them.
void write(icalcomponent *event, const QList<Alarm> &alarms, double duration, const std::optional<QString> &title,
           const std::optional<QString> &oldTitle, Related related)
{
    std::vector<std::pair<icalcomponent *, Alarm>> stored;
    // Listed before anything is removed, since removing a component during libical's walk would
    // disturb it.
    std::vector<icalcomponent *> all;
    for (icalcomponent *a = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT))
        all.push_back(a);
    for (icalcomponent *a : all) {
        if (auto alarm = readAlarm(a, duration)) {
            // Removing does not free. From here `stored` holds the VALARM, until it goes back into
            // the event or is freed at the end.
            icalcomponent_remove_component(event, a);
            stored.emplace_back(a, std::move(*alarm));
        }
    }
    // The notifier shows the description; a title-less event still needs one.
    const QByteArray text = title.value_or(QString()).toUtf8();
    const QByteArray oldText = oldTitle.value_or(QString()).toUtf8();
    for (const Alarm &alarm : alarms) {
        // A null pointer marks a VALARM already used. Two equal alarms thus take two stored ones,
        // and if there is just one, the second is built new.
        auto same = std::find_if(stored.begin(), stored.end(), [&](const auto &s) { return s.first && s.second == alarm; });
        if (same != stored.end()) {
            retitle(same->first, text, oldText);
            // Adding appends, so the alarms end up in the order of `alarms`, behind the VALARMs
            // that were not taken out.
            icalcomponent_add_component(event, same->first);
            same->first = nullptr;
        } else {
            icalcomponent_add_component(event, newAlarm(alarm, text, related));
        }
    }
    // What no wanted alarm claimed has been deleted by the caller.
    for (auto &[valarm, alarm] : stored)
        if (valarm)
            icalcomponent_free(valarm);
}

std::optional<StructuredLocation> readStructuredLocation(icalcomponent *c)
{
    icalproperty *p = xProperty(c, kStructuredLocation);
    return p ? structuredLocation(p) : std::nullopt;
}

void writeStructuredLocation(icalcomponent *c, const std::optional<StructuredLocation> &where)
{
    for (icalproperty *p : properties(c, ICAL_X_PROPERTY)) {
        // A property of this name that does not parse is skipped here, so it survives beside the
        // new one.
        if (qstricmp(icalproperty_get_x_name(p), kStructuredLocation) != 0 || !structuredLocation(p))
            continue;
        // Removing hands the property back to us, so it has to be freed as well.
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
    if (where)
        icalcomponent_add_property(c, structuredLocationProperty(*where));
}

} // namespace brisvane::edsalarms
