import QtQuick
import QtQuick.Window
import Brisvane

// Until the settings window arrives: a floating panel that says what it will hold, in the
// application palette's colours (light or dark with the calendar).
Window {
    id: panel
    objectName: "settingsPlaceholder"
    title: "Settings"
    width: 460
    height: 260
    flags: Qt.Tool
    color: panel.palette.window

    Column {
        anchors.centerIn: parent
        spacing: 10
        width: parent.width - 48
        Text {
            textFormat: Text.PlainText
            text: "Settings"
            font.pixelSize: Metrics.heading
            font.bold: true
            color: panel.palette.windowText
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            wrapMode: Text.WordWrap
            text: "Calendar, icon, year, sky, weather and account settings will be changed here."
            font.pixelSize: Metrics.body
            color: panel.palette.windowText
            opacity: 0.7
        }
    }
}
