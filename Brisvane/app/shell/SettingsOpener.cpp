/*
 * Makes the panel on first request and keeps it; a factory that returns null is asked again next
 * time.
 */
#include "app/shell/SettingsOpener.h"

namespace brisvane {

SettingsWindowController::~SettingsWindowController() = default;

void SettingsOpener::openSettings()
{
    if (!m_controller) {
        if (!m_factory)
            return;
        m_controller = m_factory();
        if (!m_controller)
            return;
    }
    m_controller->show();
}

} // namespace brisvane
