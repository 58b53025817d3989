/*
 * Writes event records, reminders and calendar colours as compact JSON and reads them back. Each
 * encoder has a decoder that repeats its key names by hand, so a key changed on one side alone
 * makes stored bodies unreadable or loses the field. The record and reminder decoders read every
 * field through one ObjectReader and ask once at the end whether all went well, so the result is a
 * whole value or none.
 */
#include "platform/calendarstore/RecordCodec.h"

#include "platform/calendarstore/CodecParts.h"
#include "platform/calendarstore/WallClock.h"

#include <QJsonDocument>

namespace brisvane::codec {
namespace {

// Malformed JSON and valid JSON that is not an object, such as an array, both give none.
std::optional<QJsonObject> parseObject(const QByteArray &body)
{
    auto parsed = json::parse(body);
    if (!parsed.ok() || !parsed.value().isObject())
        return std::nullopt;
    return parsed.value().toObject();
}

} // namespace

// Times are written as wall-clock seconds beside their zone, not as instants. The record's
// identifier is not part of the body, and decodeRecord leaves it unset.
QByteArray encodeRecord(const EventRecord &e)
{
    QJsonObject o;
    o.insert("calendar"_k, e.calendarId);
    putText(o, "title", e.title);
    putText(o, "location", e.location);
    if (e.structuredLocation)
        o.insert("structuredLocation"_k, locationObject(*e.structuredLocation));
    putText(o, "notes", e.notes);
    if (e.url)
        o.insert("url"_k, e.url->toString(QUrl::FullyEncoded));
    o.insert("allDay"_k, e.allDay);
    putText(o, "timeZone", e.timeZone);
    o.insert("start"_k, e.startWall);
    o.insert("end"_k, e.endWall);
    if (e.startOffset)
        o.insert("startOffset"_k, *e.startOffset);
    if (e.endOffset)
        o.insert("endOffset"_k, *e.endOffset);
    // Stored as the enum's number, so renumbering the enumerators would change the meaning of
    // bodies already written.
    o.insert("availability"_k, static_cast<int>(e.availability));
    o.insert("status"_k, static_cast<int>(e.status));
    if (e.organizer)
        o.insert("organizer"_k, participantObject(*e.organizer));
    o.insert("attendees"_k, array(e.attendees, participantObject));
    o.insert("alarms"_k, array(e.alarms, alarmObject));
    o.insert("rules"_k, array(e.rules, ruleObject));
    // A rule without an end is written as null to keep its place, since ends are matched to rules
    // by position: none and 500 become [null,500].
    o.insert("ruleEnds"_k, array(e.ruleEnds, [](const std::optional<double> &v) { return v ? QJsonValue(*v) : QJsonValue(); }));
    o.insert("exceptions"_k, reals(e.exceptionWalls));
    o.insert("detached"_k, reals(e.detachedWalls));
    // Left out for other records, which read back with an empty series and a recurrence time of 0.
    if (e.isDetached()) {
        o.insert("series"_k, e.seriesId);
        o.insert("recurrence"_k, e.recurrenceWall);
    }
    o.insert("rangeStart"_k, e.rangeStart);
    o.insert("rangeEnd"_k, e.rangeEnd);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<EventRecord> decodeRecord(const QByteArray &body)
{
    const auto object = parseObject(body);
    if (!object)
        return std::nullopt;
    ObjectReader r(*object);
    EventRecord e;
    e.calendarId = r.string("calendar"_k);
    e.title = r.optionalString("title"_k);
    e.location = r.optionalString("location"_k);
    e.structuredLocation = r.optionalNested<StructuredLocation>("structuredLocation"_k, readLocation);
    e.notes = r.optionalString("notes"_k);
    if (const auto url = r.optionalString("url"_k))
        e.url = QUrl(*url);
    e.allDay = r.boolean("allDay"_k);
    e.timeZone = r.optionalString("timeZone"_k);
    e.startWall = r.number("start"_k);
    e.endWall = r.number("end"_k);
    // Keeps a missing offset apart from an offset of 0, which is a real one.
    const auto offset = [](std::optional<qint64> v) { return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt; };
    e.startOffset = offset(r.optionalInteger("startOffset"_k));
    e.endOffset = offset(r.optionalInteger("endOffset"_k));
    e.availability = static_cast<EventAvailability>(r.integer("availability"_k));
    e.status = static_cast<EventStatus>(r.integer("status"_k));
    e.organizer = r.optionalNested<Participant>("organizer"_k, readParticipant);
    e.attendees = r.list<Participant>("attendees"_k, readParticipant);
    e.alarms = r.list<Alarm>("alarms"_k, readAlarm);
    e.rules = r.list<RecurrenceRule>("rules"_k, readRule);
    // The null of an unbounded rule comes back as none and still takes its position.
    for (const auto &v : r.array("ruleEnds"_k))
        e.ruleEnds.push_back(v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt);
    for (double w : readNumbers<double>(r, "exceptions"_k))
        e.exceptionWalls.push_back(w);
    for (double w : readNumbers<double>(r, "detached"_k))
        e.detachedWalls.push_back(w);
    e.seriesId = r.optionalString("series"_k).value_or(QString());
    // 0 is also a real wall-clock time, the first midnight of 2001, so it cannot serve as a sign
    // that the field was absent.
    e.recurrenceWall = r.optionalNumber("recurrence"_k).value_or(0);
    e.rangeStart = r.number("rangeStart"_k);
    e.rangeEnd = r.number("rangeEnd"_k);
    // The reader's errors surface here, after all fields are read. Two rules with a single end are
    // refused too, as it would be unclear which rule the end bounds.
    if (!r.ok() || e.ruleEnds.size() != static_cast<std::size_t>(e.rules.size()))
        return std::nullopt;
    // Wall-clock times a day past the storable years (any zone's offset) belong to no record
    // the store wrote since it bounds them: skip them rather than compute with them.
    const auto storable = [](double wall) {
        // The lower bound is included and the upper one is not, each widened by one day.
        return wall >= wallclock::kFirstStorableSeconds - kSecondsPerDay &&
            wall < wallclock::kStorableLimitSeconds + kSecondsPerDay;
    };
    if (!storable(e.startWall) || !storable(e.endWall))
        return std::nullopt;
    return e;
}

// Start and due dates are written as date components, while the completion date is an instant.
// Absent components get no key.
QByteArray encodeReminder(const StoreReminder &m)
{
    QJsonObject o;
    o.insert("calendar"_k, m.calendarIdentifier);
    putText(o, "title", m.title);
    putText(o, "notes", m.notes);
    o.insert("priority"_k, m.priority);
    if (m.startDateComponents)
        o.insert("start"_k, componentsObject(*m.startDateComponents));
    if (m.dueDateComponents)
        o.insert("due"_k, componentsObject(*m.dueDateComponents));
    o.insert("alarms"_k, array(m.alarms, alarmObject));
    o.insert("completed"_k, m.isCompleted);
    putInstant(o, "completionDate", m.completionDate);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The completed flag and the completion date are read independently, and neither is derived from
// the other.
std::optional<StoreReminder> decodeReminder(const QByteArray &body)
{
    const auto object = parseObject(body);
    if (!object)
        return std::nullopt;
    ObjectReader r(*object);
    StoreReminder m;
    m.calendarIdentifier = r.string("calendar"_k);
    m.title = r.optionalString("title"_k);
    m.notes = r.optionalString("notes"_k);
    m.priority = static_cast<int>(r.integer("priority"_k));
    m.startDateComponents = r.optionalNested<DateComponents>("start"_k, readComponents);
    m.dueDateComponents = r.optionalNested<DateComponents>("due"_k, readComponents);
    m.alarms = r.list<Alarm>("alarms"_k, readAlarm);
    m.isCompleted = r.boolean("completed"_k);
    m.completionDate = readInstant(r, "completionDate"_k);
    if (!r.ok())
        return std::nullopt;
    return m;
}

// No colour becomes an empty body, which decodeColor turns back into none.
QByteArray encodeColor(const std::optional<CalendarColor> &c)
{
    if (!c)
        return QByteArray();
    return QJsonDocument(QJsonArray{c->red, c->green, c->blue, c->alpha}).toJson(QJsonDocument::Compact);
}

// The position gives the meaning: red, green, blue, alpha. Empty or malformed text parses to an
// empty array and fails the size check.
std::optional<CalendarColor> decodeColor(const QByteArray &text)
{
    const QJsonArray a = QJsonDocument::fromJson(text).array();
    if (a.size() != 4)
        return std::nullopt;
    return CalendarColor{a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble()};
}

} // namespace brisvane::codec
