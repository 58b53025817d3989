/*
 * Permits the keyboard preview outside the year surface, in an active scene, with no story,
 * search, draft or other listed panel open.
 */
#include "app/shell/MacGregorianPreview.h"

namespace brisvane {

bool canPreviewGregorianWithKeyboard(const MacKeyboardPreviewInputs &in)
{
    return in.surface != DesktopSurface::year && in.scenePhase == MacScenePhase::active && !in.storyIsOpen
        && !in.showingSearch && !in.showingInvitations && !in.showingCreationChoices && !in.eventDraftIsOpen
        && !in.reminderDraftIsOpen && !in.calendarErrorIsShown;
}

} // namespace brisvane
