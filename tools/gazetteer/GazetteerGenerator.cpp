/*
 * Turns city records into gazetteer places with names for region and country, then writes them to
 * an SQLite file. The two steps are separate, so a missing country name is found before any file
 * is touched.
 */
#include "GazetteerGenerator.h"

#include "CountryNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

namespace brisvane::gazetteer {

GazetteerPlaces gazetteerPlaces(const std::vector<CityRecord> &cities, const QHash<QString, QString> &regionNames)
{
    GazetteerPlaces out;
    out.places.reserve(cities.size());
    QSet<QString> unknown;
    for (const CityRecord &city : cities) {
        GazetteerPlace place;
        place.geonameId = city.geonameId;
        place.name = city.name;
        // A code missing from the table gives an empty region and, unlike an unknown country, no
        // error.
        if (!city.admin1Code.isEmpty())
            place.region = regionNames.value(city.countryCode + u'.' + city.admin1Code);
        place.country = countryName(city.countryCode);
        if (place.country.isEmpty())
            unknown.insert(city.countryCode);
        place.latitude = city.latitude;
        place.longitude = city.longitude;
        place.population = city.population;
        out.places.push_back(std::move(place));
    }
    if (!unknown.isEmpty()) {
        QStringList codes(unknown.begin(), unknown.end());
        // A set has no fixed order; sorting keeps the message the same from run to run.
        codes.sort();
        out.error = QStringLiteral("no country name for %1").arg(codes.join(QStringLiteral(", ")));
        out.places.clear();
    }
    return out;
}

QString writeGazetteerFile(const QString &path, std::vector<GazetteerPlace> places)
{
    const QString partial = path + QStringLiteral(".partial");
    // A partial file left by an interrupted run would otherwise be opened as an existing database.
    QFile::remove(partial);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot make the folder of %1").arg(path);
    const QString connection = QStringLiteral("gazetteer-writer");
    QString error;
    {
        // The inner scope destroys this handle before removeDatabase(), which expects no live
        // handle on the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(partial);
        if (db.open())
            error = writeGazetteer(db, std::move(places));
        else
            error = db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (error.isEmpty()) {
        // QFile::rename() does not overwrite, so the old file has to go first, and only once the
        // new one is complete.
        QFile::remove(path);
        if (!QFile::rename(partial, path))
            error = QStringLiteral("cannot move %1 to %2").arg(partial, path);
    }
    if (!error.isEmpty())
        QFile::remove(partial);
    return error;
}

} // namespace brisvane::gazetteer
