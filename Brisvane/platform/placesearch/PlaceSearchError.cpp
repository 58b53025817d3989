/*
 * Gives each place search error its fixed English message; a value outside the enum yields an
 * empty string.
 */
#include "platform/placesearch/PlaceSearchError.h"

namespace brisvane {

QString errorDescription(PlaceSearchError error)
{
    switch (error) {
    case PlaceSearchError::unavailable: return QStringLiteral("Place search is not available.");
    case PlaceSearchError::notFound: return QStringLiteral("The place could not be found.");
    }
    return QString();
}

} // namespace brisvane
