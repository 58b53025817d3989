#pragma once

#include <functional>
#include <memory>

namespace brisvane {

// A main window's floating settings panel: made once, kept when closed, shown again later.
class SettingsWindowController
{
public:
    virtual ~SettingsWindowController();
    // Shows the panel in front and gives it the keyboard.
    virtual void show() = 0;
};

// The settings command's opener of one main window.
class SettingsOpener
{
public:
    using Factory = std::function<std::unique_ptr<SettingsWindowController>()>;

    explicit SettingsOpener(Factory factory)
        : m_factory(std::move(factory))
    {
    }

    // Shows the window's panel, making it on first use.
    void openSettings();
    SettingsWindowController *controller() const { return m_controller.get(); }

private:
    Factory m_factory;
    std::unique_ptr<SettingsWindowController> m_controller;
};

} // namespace brisvane
