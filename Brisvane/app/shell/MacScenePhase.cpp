/*
 * Tests for background first, so a hidden application or unexposed window gives background even
 * when both active flags are true.
 */
#include "app/shell/MacScenePhase.h"

namespace brisvane {

MacScenePhase macScenePhase(bool windowIsActive, bool windowIsExposed, bool applicationIsActive, bool applicationIsHidden)
{
    if (applicationIsHidden || !windowIsExposed)
        return MacScenePhase::background;
    if (windowIsActive && applicationIsActive)
        return MacScenePhase::active;
    return MacScenePhase::inactive;
}

} // namespace brisvane
