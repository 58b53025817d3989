/*
 * Maps an error's kind to the one sentence shown for it; the status is used for `http` alone, so
 * httpStatus(503) reads "(HTTP 503)".
 */
#include "credentials/CalendarIdentityError.h"

namespace brisvane {

QString CalendarIdentityError::message() const
{
    switch (kind) {
    case Kind::http: return QStringLiteral("Quorlen could not complete this request (HTTP %1).").arg(status);
    case Kind::identity: return QStringLiteral("Quorlen did not return a verified account. Try signing in again.");
    case Kind::storage: return QStringLiteral("The account could not be saved in this device’s Keychain. Retry while unlocked.");
    case Kind::signedOut: return QStringLiteral("Sign in to Quorlen to synchronize presentation settings.");
    case Kind::conflict: return QStringLiteral("Account settings are changing elsewhere. Synchronization will retry.");
    case Kind::settings: return QStringLiteral("These account settings could not be applied. Device settings are unchanged.");
    case Kind::connection:
        return QStringLiteral("Sign-in succeeded. The connection will be confirmed when Quorlen is available.");
    }
    // The switch has no default, so a compiler can warn when a new Kind lacks a sentence. A value
    // outside the enum lands here and gives an empty string.
    return {};
}

} // namespace brisvane
