import QtQuick
import Brisvane

// The Account tab.
TabPlaceholder {
    id: tab
    required property SettingsView view

    objectName: "accountTab"
    title: "Account"
}
