import QtQuick
import Brisvane

// The Year tab.
TabPlaceholder {
    id: tab
    required property SettingsView view

    objectName: "yearTab"
    title: "Year"
}
