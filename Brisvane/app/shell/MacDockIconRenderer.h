#pragma once

#include "core/BrisvaneAppearance.h"

#include <QString>
#include <optional>

namespace brisvane {

class MacEffectiveAppearance;
class ResourceBundle;

// The icon appearance a window keeps (and the account carries); nothing steers the icon by it.
enum class MacDockIconAppearance { plain, aurora };

namespace macDockIconAppearance {
QString rawValue(MacDockIconAppearance a);
QString title(MacDockIconAppearance a);
std::optional<MacDockIconAppearance> fromRawValue(const QString &raw);
} // namespace macDockIconAppearance

// The application icon follows the effective appearance: one of two prepared pictures.
namespace MacDockIconRenderer {

// "calendar-app-icon-dark" under a dark appearance, else "calendar-app-icon".
QString iconName(BrisvaneColorScheme effective);
// Sets the application's icon for the current effective appearance, read anew from the
// resources; leaves the icon as it was (and gives false) when the picture is missing.
bool applyPersisted();
bool applyPersisted(const MacEffectiveAppearance &appearance, const ResourceBundle &resources);
// Starts following the effective appearance (once; later calls do nothing) and applies the
// icon at once.
void start();
bool isStarted();

} // namespace MacDockIconRenderer

} // namespace brisvane
