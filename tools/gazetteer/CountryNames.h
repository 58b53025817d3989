#pragma once

#include <QString>
#include <QStringView>

namespace brisvane::gazetteer {

// The English short name of an ISO 3166-1 alpha-2 country code (and GeoNames' XK for
// Kosovo), in the form people write in an address ("South Korea", "Czechia"). Empty for a
// code not in the table.
QString countryName(QStringView code);

} // namespace brisvane::gazetteer
