#pragma once

#include "app/shell/SettingsOpener.h"

class QQuickWindow;

namespace brisvane {

class BrisvaneRootModel;

// The settings panel of one main window: a tool window over a settings view of that window's
// models, built hidden and centred, shown by show() and only hidden when closed, so the same
// panel comes back. Gives the panel up with the main window's root.
std::unique_ptr<SettingsWindowController> makeSettingsPanel(BrisvaneRootModel &root, QQuickWindow *mainWindow);

} // namespace brisvane
