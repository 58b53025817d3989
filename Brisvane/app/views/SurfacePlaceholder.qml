import QtQuick
import Brisvane

// A surface that is still to come: its name and what it will show.
Item {
    id: placeholder
    property string title
    property string detail
    property color primary: "black"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text {
            textFormat: Text.PlainText
            objectName: "placeholderTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: placeholder.title
            font.pixelSize: Metrics.title
            font.bold: true
            color: placeholder.primary
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: placeholder.detail
            font.pixelSize: Metrics.body
            color: placeholder.primary
            opacity: 0.55
        }
    }
}
