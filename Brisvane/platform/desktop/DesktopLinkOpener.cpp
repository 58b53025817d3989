/*
 * Passes the URL to QDesktopServices and returns its answer unchanged.
 */
#include "platform/desktop/DesktopLinkOpener.h"

#include <QDesktopServices>

namespace brisvane {

bool openWithDesktop(const QUrl &url) { return QDesktopServices::openUrl(url); }

} // namespace brisvane
