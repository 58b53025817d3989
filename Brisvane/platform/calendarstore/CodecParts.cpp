/*
 * Converts locations, participants, alarms, recurrence rules and date components to JSON objects
 * and back. The writers leave out the key of an absent optional, and the readers take a missing
 * optional key as absence. Each reader wraps the value in an ObjectReader, pulls the fields in
 * turn and checks r.ok() once at the end, so a half-filled value never leaves the function. Alarms
 * nest the location format inside their own. The key strings of a writer and its reader have to
 * stay identical, as do the numbers behind the stored enums.
 */
#include "platform/calendarstore/CodecParts.h"

namespace brisvane::codec {

// An absent value writes no key at all, not a null, while a present but empty string is still
// written.
void putText(QJsonObject &o, const char *key, const std::optional<QString> &v)
{
    if (v)
        o.insert(QLatin1String(key), *v);
}

void putInstant(QJsonObject &o, const char *key, const std::optional<Instant> &v)
{
    if (v)
        o.insert(QLatin1String(key), referenceSeconds(*v));
}

// Inverse of putInstant: both go through seconds on the reference scale, and a missing key stays
// nullopt instead of turning into second 0.
std::optional<Instant> readInstant(ObjectReader &r, QLatin1StringView key)
{
    const auto v = r.optionalNumber(key);
    return v ? std::optional<Instant>(instantFromReferenceSeconds(*v)) : std::nullopt;
}

QJsonArray numbers(const QList<int> &values)
{
    QJsonArray a;
    for (int v : values)
        a.append(v);
    return a;
}

QJsonObject locationObject(const StructuredLocation &l)
{
    QJsonObject o;
    putText(o, "title", l.title);
    // Latitude and longitude are written as a pair or not at all, which is what readLocation
    // relies on.
    if (l.geoLocation) {
        o.insert("lat"_k, l.geoLocation->latitude);
        o.insert("lon"_k, l.geoLocation->longitude);
    }
    o.insert("radius"_k, l.radius);
    return o;
}

Read<StructuredLocation> readLocation(const QJsonValue &value, const QString &path)
{
    ObjectReader r(value, path);
    StructuredLocation l;
    l.title = r.optionalString("title"_k);
    const auto lat = r.optionalNumber("lat"_k), lon = r.optionalNumber("lon"_k);
    // One coordinate without the other gives a location without a geoLocation; it is not an error.
    if (lat && lon)
        l.geoLocation = GeoLocation{*lat, *lon};
    l.radius = r.number("radius"_k);
    return r.ok() ? Read<StructuredLocation>(l) : Read<StructuredLocation>::failure(r.error());
}

QJsonObject participantObject(const Participant &p)
{
    QJsonObject o;
    putText(o, "name", p.name);
    // The fully encoded form is plain ASCII text that readParticipant can hand straight to QUrl.
    o.insert("url"_k, p.url.toString(QUrl::FullyEncoded));
    // Stored by numeric value, so renumbering the enum would change the meaning of participants
    // already saved.
    o.insert("status"_k, static_cast<int>(p.participantStatus));
    return o;
}

Read<Participant> readParticipant(const QJsonValue &value, const QString &path)
{
    ObjectReader r(value, path);
    Participant p;
    p.name = r.optionalString("name"_k);
    p.url = QUrl(r.string("url"_k));
    p.participantStatus = static_cast<ParticipantStatus>(r.integer("status"_k));
    return r.ok() ? Read<Participant>(p) : Read<Participant>::failure(r.error());
}

QJsonObject alarmObject(const Alarm &a)
{
    QJsonObject o;
    o.insert("offset"_k, a.relativeOffset);
    putInstant(o, "absolute", a.absoluteDate);
    if (a.structuredLocation)
        o.insert("location"_k, locationObject(*a.structuredLocation));
    o.insert("proximity"_k, static_cast<int>(a.proximity));
    o.insert("type"_k, static_cast<int>(a.type));
    putText(o, "sound", a.soundName);
    putText(o, "email", a.emailAddress);
    return o;
}

Read<Alarm> readAlarm(const QJsonValue &value, const QString &path)
{
    ObjectReader r(value, path);
    Alarm a;
    a.relativeOffset = r.number("offset"_k);
    a.absoluteDate = readInstant(r, "absolute"_k);
    // readLocation runs on the nested value, so the location inside an alarm has the same format
    // as one standing alone.
    a.structuredLocation = r.optionalNested<StructuredLocation>("location"_k, readLocation);
    a.proximity = static_cast<AlarmProximity>(r.integer("proximity"_k));
    a.type = static_cast<AlarmType>(r.integer("type"_k));
    a.soundName = r.optionalString("sound"_k);
    a.emailAddress = r.optionalString("email"_k);
    return r.ok() ? Read<Alarm>(a) : Read<Alarm>::failure(r.error());
}

QJsonObject ruleObject(const RecurrenceRule &rule)
{
    QJsonObject o;
    o.insert("frequency"_k, static_cast<int>(rule.frequency));
    o.insert("interval"_k, rule.interval);
    o.insert("weekStart"_k, rule.firstDayOfTheWeek);
    QJsonArray days;
    // Each day becomes a two-element array, weekday first: weekday 2 with week number -1 is stored
    // as [2,-1]. readRule depends on that order and length.
    for (const auto &d : rule.daysOfTheWeek)
        days.append(QJsonArray{d.dayOfTheWeek, d.weekNumber});
    o.insert("days"_k, days);
    o.insert("monthDays"_k, numbers(rule.daysOfTheMonth));
    o.insert("months"_k, numbers(rule.monthsOfTheYear));
    o.insert("weeks"_k, numbers(rule.weeksOfTheYear));
    o.insert("yearDays"_k, numbers(rule.daysOfTheYear));
    o.insert("positions"_k, numbers(rule.setPositions));
    // A rule without an end writes neither "until" nor "count". With an end, the date wins and the
    // count is written just when there is no date, so the two keys never appear together.
    if (rule.recurrenceEnd) {
        putInstant(o, "until", rule.recurrenceEnd->endDate);
        if (!rule.recurrenceEnd->endDate)
            o.insert("count"_k, rule.recurrenceEnd->occurrenceCount);
    }
    return o;
}

Read<RecurrenceRule> readRule(const QJsonValue &value, const QString &path)
{
    ObjectReader r(value, path);
    RecurrenceRule rule;
    rule.frequency = static_cast<RecurrenceFrequency>(r.integer("frequency"_k));
    rule.interval = static_cast<int>(r.integer("interval"_k));
    rule.firstDayOfTheWeek = static_cast<int>(r.integer("weekStart"_k));
    // A pair of the wrong length is reported through r.fail and the loop goes on. The push below
    // still works then, because QJsonArray::at gives an undefined value past the end and toInt
    // turns that into 0; the check of r.ok() at the end decides whether the rule is returned.
    for (const auto &d : r.array("days"_k)) {
        const QJsonArray pair = d.toArray();
        if (pair.size() != 2)
            r.fail(QStringLiteral("bad day"));
        rule.daysOfTheWeek.push_back({pair.at(0).toInt(), pair.at(1).toInt()});
    }
    rule.daysOfTheMonth = readNumbers<int>(r, "monthDays"_k);
    rule.monthsOfTheYear = readNumbers<int>(r, "months"_k);
    rule.weeksOfTheYear = readNumbers<int>(r, "weeks"_k);
    rule.daysOfTheYear = readNumbers<int>(r, "yearDays"_k);
    rule.setPositions = readNumbers<int>(r, "positions"_k);
    // Mirrors ruleObject: the date is tried first and goes with a count of 0, and "count" is
    // looked at when no date was read. With neither, recurrenceEnd stays empty and the rule has no
    // end.
    if (const auto until = readInstant(r, "until"_k))
        rule.recurrenceEnd = RecurrenceEnd{until, 0};
    else if (const auto count = r.optionalInteger("count"_k))
        rule.recurrenceEnd = RecurrenceEnd{std::nullopt, static_cast<int>(*count)};
    return r.ok() ? Read<RecurrenceRule>(rule) : Read<RecurrenceRule>::failure(r.error());
}

QJsonObject componentsObject(const DateComponents &c)
{
    // The date fields are always written, the time fields just when present. The tests below ask
    // for presence, not value, so hour 0 is stored and midnight stays distinct from a date without
    // a time.
    QJsonObject o{{"year"_k, c.year}, {"month"_k, c.month}, {"day"_k, c.day}};
    if (c.hour)
        o.insert("hour"_k, *c.hour);
    if (c.minute)
        o.insert("minute"_k, *c.minute);
    if (c.second)
        o.insert("second"_k, *c.second);
    putText(o, "timeZone", c.timeZone);
    return o;
}

Read<DateComponents> readComponents(const QJsonValue &value, const QString &path)
{
    ObjectReader r(value, path);
    DateComponents c;
    c.year = static_cast<int>(r.integer("year"_k));
    c.month = static_cast<int>(r.integer("month"_k));
    c.day = static_cast<int>(r.integer("day"_k));
    // Narrows the number but keeps absence: nullopt stays nullopt, and 0 stays a present 0.
    const auto toInt = [](std::optional<qint64> v) { return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt; };
    c.hour = toInt(r.optionalInteger("hour"_k));
    c.minute = toInt(r.optionalInteger("minute"_k));
    c.second = toInt(r.optionalInteger("second"_k));
    c.timeZone = r.optionalString("timeZone"_k);
    return r.ok() ? Read<DateComponents>(c) : Read<DateComponents>::failure(r.error());
}

} // namespace brisvane::codec
