#pragma once

namespace brisvane::buttonPressKeys {

// Return and Enter press the focused push button as Space does, in every window of the
// application: the desktop's convention, where Qt Quick's buttons take Space alone. A check
// box, a switch or a radio button keeps Return for the form it is in, and a press with Ctrl,
// Alt or Shift is left to the shortcuts. Call once the QGuiApplication exists; a second call
// changes nothing.
void install();

} // namespace brisvane::buttonPressKeys
