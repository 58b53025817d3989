#pragma once

#include "core/BrisvaneAppearance.h"

#include <QString>
#include <optional>

namespace brisvane {

class EffectiveAppearance;
class ResourceBundle;

// The icon appearance a window keeps (and the account carries); nothing steers the icon by it.
enum class DockIconAppearance { plain, aurora };

namespace effectiveIconAppearance {
QString toString(DockIconAppearance a);
QString title(DockIconAppearance a);
std::optional<DockIconAppearance> fromString(const QString &raw);
} // namespace effectiveIconAppearance

// The application icon follows the effective appearance: one of two prepared pictures.
namespace AppIconRenderer {

// "calendar-app-icon-dark" under a dark appearance, else "calendar-app-icon".
QString iconName(BrisvaneColorScheme effective);
// Sets the application's icon for the current effective appearance, read anew from the
// resources; leaves the icon as it was (and gives false) when the picture is missing.
bool applyPersisted();
bool applyPersisted(const EffectiveAppearance &appearance, const ResourceBundle &resources);
// Starts following the effective appearance (once; later calls do nothing) and applies the
// icon at once.
void start();
bool isStarted();

} // namespace AppIconRenderer

} // namespace brisvane
