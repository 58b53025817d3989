/*
 * Defines the interface's destructor and turns each authorization value into a text equal to its
 * enumerator's name.
 */
#include "platform/location/LocationProvider.h"

namespace brisvane {

LocationProvider::~LocationProvider() = default;

QString locationAuthorizationToString(LocationAuthorization authorization)
{
    switch (authorization) {
    case LocationAuthorization::notDetermined: return QStringLiteral("notDetermined");
    case LocationAuthorization::restricted: return QStringLiteral("restricted");
    case LocationAuthorization::denied: return QStringLiteral("denied");
    case LocationAuthorization::authorized: return QStringLiteral("authorized");
    case LocationAuthorization::unavailable: return QStringLiteral("unavailable");
    }
    // Reached only by a value outside the enumeration, which gives a null string.
    return {};
}

} // namespace brisvane
