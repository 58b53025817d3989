import QtQuick

// A small padlock, the mark of a calendar whose items cannot be changed.
Item {
    id: glyph
    property color color: "gray"

    implicitWidth: 8
    implicitHeight: 10

    Rectangle {
        x: 1.5
        width: 5
        height: 7
        radius: 2.5
        color: "transparent"
        border.width: 1.2
        border.color: glyph.color
    }
    Rectangle {
        y: 4
        width: 8
        height: 6
        radius: 1.5
        color: glyph.color
    }
}
