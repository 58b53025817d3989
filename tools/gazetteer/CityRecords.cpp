/*
 * Reads city lists from two encodings into the same records. The binary reader walks
 * length-prefixed messages with a bounds-checked cursor and carries running coordinate sums from
 * city to city; the JSON reader takes absolute coordinates. Both stop at the first bad city and
 * name its position counted from 1, leaving the cities read before it in the list, so callers must
 * check the error first.
 */
#include "CityRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace brisvane::gazetteer {
namespace {

// A cursor over protocol buffer bytes; every read checks the bounds.
class PbfReader
{
public:
    PbfReader(const char *begin, const char *end)
        : m_pos(begin)
        , m_end(end)
    {
    }

    bool atEnd() const { return m_pos >= m_end; }

    // Seven bits per byte, lowest group first, with the high bit meaning that more follow. The
    // bytes AC 02 give 44 + (2 << 7) = 300. Empty when the input ends inside a number or ten bytes
    // all ask for more.
    std::optional<quint64> varint()
    {
        quint64 value = 0;
        for (int shift = 0; shift < 64 && m_pos < m_end; shift += 7) {
            const auto byte = static_cast<quint8>(*m_pos++);
            value |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return value;
        }
        return std::nullopt;
    }

    // Undoes the mapping that keeps small negative numbers short: 0, 1, 2, 3 become 0, -1, 1, -2.
    static qint64 zigzag(quint64 v) { return static_cast<qint64>(v >> 1) ^ -static_cast<qint64>(v & 1); }

    // The bytes of a length-delimited field.
    std::optional<std::pair<const char *, const char *>> bytes()
    {
        const auto length = varint();
        // The length is compared with what is left before the pointer moves, so an oversized one
        // cannot carry the cursor past the end.
        if (!length || *length > quint64(m_end - m_pos))
            return std::nullopt;
        const char *begin = m_pos;
        m_pos += *length;
        return std::pair{begin, m_pos};
    }

    // Passes over a value by its wire type alone, so fields this reader does not use do no harm. A
    // wire type outside these four has no known length here, and the city counts as malformed.
    bool skip(quint64 wireType)
    {
        switch (wireType) {
        case 0: return varint().has_value();
        case 1: return advance(8);
        case 2: return bytes().has_value();
        case 5: return advance(4);
        }
        return false;
    }

private:
    bool advance(qint64 n)
    {
        if (m_end - m_pos < n)
            return false;
        m_pos += n;
        return true;
    }

    const char *m_pos;
    const char *m_end;
};

// Tag numbers written by the package's build.js.
enum Field : quint64 { id = 1, name = 2, country = 3, adminCode = 8, population = 9, lon = 10, lat = 11 };

// Running sums of the coordinate differences, in 1e-5 degrees.
struct Position
{
    qint64 lon = 0;
    qint64 lat = 0;
};

// Reads one field of a city; false when it is malformed.
bool readField(PbfReader &fields, CityRecord &city, Position &position, bool &hasLon, bool &hasLat)
{
    const auto key = fields.varint();
    if (!key)
        return false;
    // The low three bits are the wire type and the rest is the tag: key 80 is tag 10 (lon) with
    // wire type 0.
    const quint64 tag = *key >> 3;
    const quint64 wireType = *key & 7;
    if (wireType == 2 && (tag == name || tag == country || tag == adminCode)) {
        const auto span = fields.bytes();
        if (!span)
            return false;
        QString &target = tag == name ? city.name : tag == country ? city.countryCode : city.admin1Code;
        target = QString::fromUtf8(span->first, span->second - span->first);
        return true;
    }
    // A known tag with an unexpected wire type is skipped too. Its field then keeps its default,
    // which the caller rejects for the id, the name and the coordinates.
    if (wireType != 0 || (tag != id && tag != population && tag != lon && tag != lat))
        return fields.skip(wireType);
    const auto v = fields.varint();
    if (!v)
        return false;
    switch (tag) {
    case id: city.geonameId = PbfReader::zigzag(*v); break;
    // Stored as a plain varint, unlike the id and the coordinate differences, so zigzag decoding
    // would spoil it.
    case population: city.population = static_cast<qint64>(*v); break;
    case lon:
        position.lon += PbfReader::zigzag(*v);
        hasLon = true;
        break;
    case lat:
        position.lat += PbfReader::zigzag(*v);
        hasLat = true;
        break;
    }
    return true;
}

} // namespace

CityList readCityPbf(const QByteArray &data)
{
    CityList out;
    PbfReader file(data.constData(), data.constData() + data.size());
    // Declared outside the loop because each city stores only its difference from the one before.
    // Longitude differences of 1075000 and then -5000 give 10.75 and 10.70 degrees.
    Position position;
    while (!file.atEnd()) {
        const auto message = file.bytes();
        if (!message) {
            out.error = QStringLiteral("city %1: truncated").arg(out.cities.size() + 1);
            return out;
        }
        PbfReader fields(message->first, message->second);
        CityRecord city;
        // A difference of 0 is valid, so only these flags can tell a missing coordinate from an
        // unchanged one.
        bool hasLon = false;
        bool hasLat = false;
        while (!fields.atEnd()) {
            if (!readField(fields, city, position, hasLon, hasLat)) {
                out.error = QStringLiteral("city %1: malformed field").arg(out.cities.size() + 1);
                return out;
            }
        }
        if (!hasLon || !hasLat || city.name.isEmpty() || city.geonameId <= 0) {
            out.error = QStringLiteral("city %1: no id, name or coordinates").arg(out.cities.size() + 1);
            return out;
        }
        city.longitude = double(position.lon) / 1e5;
        city.latitude = double(position.lat) / 1e5;
        out.cities.push_back(std::move(city));
    }
    return out;
}

CityList readCityJson(const QByteArray &data)
{
    CityList out;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parseError);
    if (!doc.isArray()) {
        out.error = parseError.error != QJsonParseError::NoError ? parseError.errorString() : QStringLiteral("not a JSON array");
        return out;
    }
    for (const QJsonValue &v : doc.array()) {
        const QJsonObject o = v.toObject();
        const QJsonArray coordinates = o.value(QLatin1String("loc")).toObject().value(QLatin1String("coordinates")).toArray();
        CityRecord city;
        const QJsonValue idValue = o.value(QLatin1String("cityId"));
        // The id may be a string or a number. Text that is no number becomes 0, which the check
        // below rejects.
        city.geonameId = idValue.isString() ? idValue.toString().toLongLong() : idValue.toInteger();
        city.name = o.value(QLatin1String("name")).toString();
        city.countryCode = o.value(QLatin1String("country")).toString();
        city.admin1Code = o.value(QLatin1String("adminCode")).toString();
        city.population = o.value(QLatin1String("population")).toInteger();
        if (city.name.isEmpty() || city.geonameId <= 0 || coordinates.size() != 2 || !coordinates[0].isDouble() ||
            !coordinates[1].isDouble()) {
            out.error = QStringLiteral("city %1: no id, name or coordinates").arg(out.cities.size() + 1);
            return out;
        }
        city.longitude = coordinates[0].toDouble();
        city.latitude = coordinates[1].toDouble();
        out.cities.push_back(std::move(city));
    }
    return out;
}

} // namespace brisvane::gazetteer
