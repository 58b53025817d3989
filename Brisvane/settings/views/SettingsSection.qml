import QtQuick
import Brisvane

// One titled group of a settings form; its rows stand one under the other.
Column {
    id: section
    required property string title
    default property alias rows: body.data

    spacing: 6

    Text {
        text: section.title
        textFormat: Text.PlainText
        font.pixelSize: Metrics.body
        font.bold: true
        color: section.palette.windowText
    }
    Rectangle {
        width: section.width
        height: body.height + 20
        radius: 8
        color: section.palette.base
        border.color: section.palette.mid

        Column {
            id: body
            x: 12
            y: 10
            width: parent.width - 24
            spacing: 8
        }
    }
}
