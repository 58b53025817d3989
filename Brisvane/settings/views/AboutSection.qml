import QtQuick
import Brisvane

// The product's picture, name and description, its privacy and support pages, and whose data
// it carries.
SettingsSection {
    id: about
    required property SettingsView view

    objectName: "aboutSection"
    title: "About"

    Row {
        spacing: 12
        Rectangle {
            objectName: "aboutPicture"
            visible: brandPicture.status === Image.Ready
            anchors.verticalCenter: parent.verticalCenter
            width: 56
            height: 56
            radius: 10
            color: Qt.rgba(0.99, 0.98, 0.95, 1)
            Image {
                id: brandPicture
                objectName: "brandPicture"
                x: 4
                y: 4
                width: 48
                height: 48
                source: about.view.aboutPicture
                fillMode: Image.PreserveAspectFit
                Accessible.ignored: true
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Brisvane"
            textFormat: Text.PlainText
            font.pixelSize: Metrics.body
            font.weight: Metrics.strong
            color: about.palette.windowText
        }
    }
    Text {
        objectName: "aboutDescription"
        width: parent.width
        wrapMode: Text.WordWrap
        text: "Brisvane is a native moon and sun calendar timepiece. Real lunations, a living Year, calendars on this computer, dated reminders, and optional local MET Norway weather."
        textFormat: Text.PlainText
        font.pixelSize: Metrics.body
        color: about.palette.placeholderText
    }
    SettingsLink {
        objectName: "privacyLink"
        text: "Privacy Policy"
        onActivated: about.view.openLink(about.view.privacyPage)
    }
    SettingsLink {
        objectName: "supportLink"
        text: "Support"
        onActivated: about.view.openLink(about.view.supportPage)
    }
    SettingsLink {
        objectName: "placeDataCredit"
        width: parent.width
        wrapMode: Text.WordWrap
        text: about.view.placeDataCredit
        font.pixelSize: Metrics.caption
        color: about.palette.placeholderText
        onActivated: about.view.openLink(about.view.placeDataSource)
    }
}
