import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One titled group of a settings form; its rows stack inside a frame.
ColumnLayout {
    id: section
    required property string title
    default property alias rows: body.data

    Layout.fillWidth: true
    spacing: 6

    Label {
        text: section.title
        textFormat: Text.PlainText
        font.bold: true
        opacity: 0.75
    }
    Frame {
        Layout.fillWidth: true
        ColumnLayout {
            id: body
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 8
        }
    }
}
