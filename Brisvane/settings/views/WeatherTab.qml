import QtQuick
import Brisvane

// The Weather tab.
TabPlaceholder {
    id: tab
    required property SettingsView view

    objectName: "weatherTab"
    title: "Weather"
}
