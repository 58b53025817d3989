import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// In place of a calendar list without access: the message and a button that asks for it.
RowLayout {
    id: row
    required property string message
    signal requested()

    Text {
        text: row.message
        textFormat: Text.PlainText
        font.pixelSize: Metrics.body
        color: "orange"
    }
    Item { Layout.fillWidth: true }
    Button {
        objectName: row.objectName + ".open"
        text: "Open Settings"
        onClicked: row.requested()
    }
}
