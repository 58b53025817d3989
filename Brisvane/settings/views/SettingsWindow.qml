import QtQuick
import QtQuick.Window
import Brisvane

// The floating settings panel of one main window; closing it only hides it.
Window {
    id: panel
    required property SettingsView view

    objectName: "settingsWindow"
    title: "Brisvane Settings"
    width: 680
    height: 640
    minimumWidth: 560
    minimumHeight: 480
    flags: Qt.Tool
    color: panel.palette.window

    onVisibleChanged: {
        if (panel.visible)
            panel.view.appeared()
    }

    SettingsFrame {
        anchors.fill: parent
        view: panel.view

        // Held by an item inside the panel, so an open popup or list that closes on Escape
        // blocks it and takes that Escape first.
        Shortcut {
            sequences: ["Ctrl+W", "Escape"]
            onActivated: panel.close()
        }
    }
}
