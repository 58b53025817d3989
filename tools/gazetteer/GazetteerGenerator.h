#pragma once

#include "CityRecords.h"
#include "platform/placesearch/GazetteerSchema.h"

#include <QHash>
#include <QString>
#include <vector>

namespace brisvane::gazetteer {

struct GazetteerPlaces
{
    std::vector<GazetteerPlace> places;
    QString error;
};

// The places to write: the region named by "country.admin1" in `regionNames` (none when the
// code is not there), the country by its English name. A country code the name table lacks
// is an error, so no place is written without its country.
GazetteerPlaces gazetteerPlaces(const std::vector<CityRecord> &cities, const QHash<QString, QString> &regionNames);

// Writes the gazetteer file at `path` through a file beside it that is renamed into place
// once complete, so a failed run leaves no file that looks finished. The error's text, or empty.
QString writeGazetteerFile(const QString &path, std::vector<GazetteerPlace> places);

} // namespace brisvane::gazetteer
