#pragma once

#include <functional>
#include <memory>

class QQuickWindow;

namespace brisvane {

// A main window's floating settings panel: made once, kept when closed, shown again later.
class MacSettingsWindowController
{
public:
    virtual ~MacSettingsWindowController();
    // Shows the panel in front and gives it the keyboard.
    virtual void show() = 0;
};

// The settings command's opener of one main window.
class MacSettingsOpener
{
public:
    using Factory = std::function<std::unique_ptr<MacSettingsWindowController>()>;

    explicit MacSettingsOpener(Factory factory) : m_factory(std::move(factory)) {}

    // Shows the window's panel, making it on first use.
    void openSettings();
    MacSettingsWindowController *controller() const { return m_controller.get(); }

private:
    Factory m_factory;
    std::unique_ptr<MacSettingsWindowController> m_controller;
};

// Until the settings window exists: a tool window titled "Settings" that says what it will
// hold, owned by the main window it belongs to.
std::unique_ptr<MacSettingsWindowController> makeSettingsPlaceholder(QQuickWindow *mainWindow);

} // namespace brisvane
