#pragma once

#include <QUrl>

namespace brisvane {

// Hands the URL to the application the desktop registered for its scheme; false when none
// took it. Decide first whether the URL may be opened at all (editor/EventLinks.h).
bool openWithDesktop(const QUrl &url);

} // namespace brisvane
