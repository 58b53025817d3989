#pragma once

namespace brisvane {

// Whether the session bus has Evolution Data Server's calendar sources, or can start them:
// the desktop keeps calendars that other programs share. False without a session bus.
bool desktopCalendarsOffered();

} // namespace brisvane
