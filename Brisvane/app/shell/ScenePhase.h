#pragma once

namespace brisvane {

// The phase of a window's scene: active while it has the keyboard in the active application.
enum class ScenePhase { active, inactive, background };

// From the window's own state and the application's. A hidden or minimised window, or an
// application that is hidden or suspended, is in the background.
ScenePhase scenePhaseOf(bool windowIsActive, bool windowIsExposed, bool applicationIsActive, bool applicationIsHidden);

} // namespace brisvane
