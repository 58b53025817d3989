import QtQuick
import Brisvane

// A reminder chip: "○ " and its title on the list's colour; a click opens it in the
// reminders application.
Item {
    id: button
    property alias text: label.text
    property color listColor: "gray"
    property color textColor: "black"
    signal clicked()

    implicitHeight: label.implicitHeight + 8
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: Qt.rgba(button.listColor.r, button.listColor.g, button.listColor.b, 0.24)
    }
    Text {
        id: label
        objectName: "reminderText"
        x: 4
        y: 4
        width: button.width - 8
        textFormat: Text.PlainText
        font.pixelSize: Metrics.subheadline
        color: button.textColor
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
