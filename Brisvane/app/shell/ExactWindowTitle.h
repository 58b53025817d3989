#pragma once

#include <QString>

namespace brisvane {

// Qt's window-system plugins (X11, Wayland) hand the window manager each title followed by
// " — " and the application's display name, unless the title already ends with that name.
// While one of these lives the display name is empty, so a window created or shown meanwhile
// hands over its title exactly; every other window keeps the name after its title.
// Main thread only; the application sets its display name once, at start.
class ExactWindowTitle
{
public:
    ExactWindowTitle();
    ~ExactWindowTitle();
    ExactWindowTitle(const ExactWindowTitle &) = delete;
    ExactWindowTitle &operator=(const ExactWindowTitle &) = delete;

private:
    QString m_displayName;
};

} // namespace brisvane
