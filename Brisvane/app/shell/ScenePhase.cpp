/*
 * Reduces four flags to one phase; an exposed window that lacks either active flag is inactive,
 * not background.
 */
#include "app/shell/ScenePhase.h"

namespace brisvane {

ScenePhase scenePhaseOf(bool windowIsActive, bool windowIsExposed, bool applicationIsActive, bool applicationIsHidden)
{
    if (applicationIsHidden || !windowIsExposed)
        return ScenePhase::background;
    if (windowIsActive && applicationIsActive)
        return ScenePhase::active;
    return ScenePhase::inactive;
}

} // namespace brisvane
