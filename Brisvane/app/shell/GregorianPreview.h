#pragma once

#include "app/shell/DesktopSurface.h"
#include "app/shell/ScenePhase.h"

namespace brisvane {

// What of the window decides whether holding Space may show the Gregorian preview.
struct KeyboardPreviewInputs
{
    DesktopSurface surface = DesktopSurface::moon;
    ScenePhase scenePhase = ScenePhase::active;
    bool storyIsOpen = false;
    bool showingSearch = false;
    bool showingInvitations = false;
    bool showingCreationChoices = false;
    bool eventDraftIsOpen = false;
    bool reminderDraftIsOpen = false;
    // The calendar-access alert has a text (an empty text counts).
    bool calendarErrorIsShown = false;
};

// Not on the year surface, only in an active scene, and only while nothing else (story,
// search, inbox, chooser, drafts, the access alert) owns the window. The sidebar, the hover
// preview and the settings window do not matter.
bool canPreviewGregorianWithKeyboard(const KeyboardPreviewInputs &inputs);

} // namespace brisvane
