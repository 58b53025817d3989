#pragma once

#include <QString>

namespace brisvane::aiAccess {

// What the AI access section shows for the account store's state.

enum class Shown {
    signInCaption, // nobody signed in: the caption alone
    loadButton, // signed in, nothing loaded yet
    controls, // the key's status, the switch and its caption
};
Shown shown(bool signedIn, bool loaded);

// The shared key's status; the switch's position does not change it.
QString keyStatusText(bool configured, bool keyValid);

inline const QString title = QStringLiteral("OpenRouter");
inline const QString signInCaption = QStringLiteral("Sign in to use your shared Quorlen OpenRouter key with Brisvane.");
inline const QString loadButton = QStringLiteral("Load OpenRouter settings");
inline const QString switchLabel = QStringLiteral("Calendar AI");
inline const QString switchCaption =
    QStringLiteral("This switch only changes Brisvane. Manage shared keys in your Quorlen account.");

} // namespace brisvane::aiAccess
