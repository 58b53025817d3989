/*
 * Picks what the AI access section shows and its key status text from plain flags, keeping no
 * state.
 */
#include "settings/AIAccessRules.h"

namespace brisvane::aiAccess {

Shown shown(bool signedIn, bool loaded)
{
    // Tested first, so `loaded` is ignored when nobody is signed in.
    if (!signedIn)
        return Shown::signInCaption;
    return loaded ? Shown::controls : Shown::loadButton;
}

QString keyStatusText(bool configured, bool keyValid)
{
    if (!configured)
        return QStringLiteral("No shared key connected in Quorlen");
    return keyValid ? QStringLiteral("Shared key connected") : QStringLiteral("Shared key needs attention in Quorlen");
}

} // namespace brisvane::aiAccess
