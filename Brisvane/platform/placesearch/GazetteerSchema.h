#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace brisvane {

// One place of the gazetteer as written to its file.
struct GazetteerPlace
{
    qint64 geonameId = 0; // GeoNames' own id, stable across data releases
    QString name;
    QString region; // empty when unknown
    QString country;
    double latitude = 0; // degrees
    double longitude = 0; // degrees
    qint64 population = 0;

    bool operator==(const GazetteerPlace &) const = default;
};

// The file's layout, in PRAGMA user_version; a reader refuses any other.
inline constexpr int kGazetteerFormat = 1;

// The file: `places` keyed by rank (1 = most populous; ties by name, then id) and
// `place_names`, a contentless FTS5 index of placeIndexText(name) whose rowid is that rank,
// so the first matches in rowid order are the best ones and a query stops after them.
// Prefix indexes for one to three characters keep one-letter fragments fast.
//
// Writes `places` into the empty database `db`. Returns the error's text, empty on success.
QString writeGazetteer(QSqlDatabase &db, std::vector<GazetteerPlace> places);

// Orders places as the file ranks them.
void rankGazetteerPlaces(std::vector<GazetteerPlace> &places);

} // namespace brisvane
