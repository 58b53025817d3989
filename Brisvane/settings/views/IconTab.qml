import QtQuick
import Brisvane

// The Icon tab: the application's light icon, whatever the appearance.
Item {
    id: tab
    required property SettingsView view

    objectName: "iconTab"

    SettingsSection {
        x: 22
        width: tab.width - 44
        title: "Content"
        Image {
            id: icon
            objectName: "applicationIcon"
            visible: icon.status === Image.Ready
            width: 72
            height: 72
            source: tab.view.iconPicture
            sourceSize.width: 144
            sourceSize.height: 144
            fillMode: Image.PreserveAspectFit
            Accessible.role: Accessible.Graphic
            Accessible.name: "Brisvane icon"
        }
    }
}
