/*
 * Reads region names and a current city list from JSON, and uses that list to bring the admin1
 * codes of older city records up to date. Cities are paired by country and exact name, then by
 * distance. The refresh only rewrites codes; the names are looked up later with the result.
 */
#include "RegionNames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>

namespace brisvane::gazetteer {
namespace {

// In latitude this is about 2.2 km; the same step in longitude covers less ground towards the
// poles.
constexpr double kSamePlace = 0.02; // degrees of latitude and of longitude

// On failure the array is empty, so the callers' loops do not run and the error set here is what
// they return.
QJsonArray jsonArray(const QByteArray &data, QString &error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parseError);
    if (!doc.isArray())
        error = parseError.error != QJsonParseError::NoError ? parseError.errorString() : QStringLiteral("not a JSON array");
    return doc.array();
}

// The line break keeps the two parts from running together, so different pairs do not share a key.
QString key(const QString &country, const QString &name) { return country + u'\n' + name; }

} // namespace

RegionNames readRegionNames(const QByteArray &data)
{
    RegionNames out;
    for (const QJsonValue &v : jsonArray(data, out.error)) {
        const QJsonObject o = v.toObject();
        const QString code = o.value(QLatin1String("code")).toString();
        const QString name = o.value(QLatin1String("name")).toString();
        if (code.isEmpty() || name.isEmpty()) {
            out.error = QStringLiteral("region %1: no code or name").arg(out.names.size() + 1);
            return out;
        }
        out.names.insert(code, name);
    }
    return out;
}

CurrentCityList readCurrentCities(const QByteArray &data)
{
    CurrentCityList out;
    for (const QJsonValue &v : jsonArray(data, out.error)) {
        const QJsonObject o = v.toObject();
        CurrentCity city;
        city.name = o.value(QLatin1String("name")).toString();
        city.countryCode = o.value(QLatin1String("country")).toString();
        city.admin1Code = o.value(QLatin1String("admin1")).toString();
        bool latOk = false;
        bool lngOk = false;
        // Only strings are accepted: a JSON number gives an empty string here, fails to parse and
        // ends the read with an error.
        city.latitude = o.value(QLatin1String("lat")).toString().toDouble(&latOk);
        city.longitude = o.value(QLatin1String("lng")).toString().toDouble(&lngOk);
        if (city.name.isEmpty() || !latOk || !lngOk) {
            out.error = QStringLiteral("city %1: no name or coordinates").arg(out.cities.size() + 1);
            return out;
        }
        out.cities.push_back(std::move(city));
    }
    return out;
}

void refreshAdmin1Codes(std::vector<CityRecord> &cities, const std::vector<CurrentCity> &current)
{
    // Several cities of a country can share a name, hence a multi-hash. It points into `current`,
    // which must stay unchanged while this runs.
    QMultiHash<QString, const CurrentCity *> byName;
    for (const CurrentCity &c : current)
        byName.insert(key(c.countryCode, c.name), &c);

    auto match = [&](const CityRecord &city) -> const CurrentCity * {
        const QString wanted = key(city.countryCode, city.name);
        const CurrentCity *best = nullptr;
        double bestDistance = 0;
        for (auto it = byName.constFind(wanted); it != byName.cend() && it.key() == wanted; ++it) {
            const double dLat = std::abs((*it)->latitude - city.latitude);
            const double dLon = std::abs((*it)->longitude - city.longitude);
            if (dLat > kSamePlace || dLon > kSamePlace)
                continue;
            // Nearest by the sum of both differences; on a tie the first one met stays.
            if (!best || dLat + dLon < bestDistance) {
                best = *it;
                bestDistance = dLat + dLon;
            }
        }
        return best;
    };

    // All matches are found before any code changes, because `confirmed` has to compare the old
    // codes with the current ones.
    std::vector<const CurrentCity *> matches;
    matches.reserve(cities.size());
    QSet<QString> confirmed; // "country.code" seen unchanged
    for (const CityRecord &city : cities) {
        const CurrentCity *m = match(city);
        matches.push_back(m);
        if (m && m->admin1Code == city.admin1Code)
            confirmed.insert(city.countryCode + u'.' + city.admin1Code);
    }
    for (std::size_t i = 0; i < cities.size(); ++i) {
        CityRecord &city = cities[i];
        // Say an unmatched city has code 05. It keeps it if some matched city of its country has
        // 05 in both lists; if every such match moved to 34, the code is cleared and the city ends
        // up without a region.
        if (matches[i])
            city.admin1Code = matches[i]->admin1Code;
        else if (!confirmed.contains(city.countryCode + u'.' + city.admin1Code))
            city.admin1Code.clear();
    }
}

} // namespace brisvane::gazetteer
