/*
 * Decides from a snapshot of the window's state alone; one open panel, an inactive scene or the
 * year surface is enough to refuse.
 */
#include "app/shell/GregorianPreview.h"

namespace brisvane {

bool canPreviewGregorianWithKeyboard(const KeyboardPreviewInputs &in)
{
    return in.surface != DesktopSurface::year && in.scenePhase == ScenePhase::active && !in.storyIsOpen && !in.showingSearch &&
        !in.showingInvitations && !in.showingCreationChoices && !in.eventDraftIsOpen && !in.reminderDraftIsOpen &&
        !in.calendarErrorIsShown;
}

} // namespace brisvane
