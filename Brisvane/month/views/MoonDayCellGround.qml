import QtQuick

// One piece of a cell's moon band, at the back of the cell over the cells' common ground: a
// gradient that grows towards the moon's own day from both sides. The moon disc's slice and
// the rest of the cell lie over it.
Rectangle {
    required property string itemName
    required property string dayKey
    required property real frameX
    required property real frameY
    required property real frameWidth
    required property real frameHeight
    required property real position0
    required property color color0
    required property real position1
    required property color color1
    required property real position2
    required property color color2
    required property real position3
    required property color color3

    objectName: itemName
    x: frameX
    y: frameY
    width: frameWidth
    height: frameHeight
    Accessible.ignored: true
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: position0; color: color0 }
        GradientStop { position: position1; color: color1 }
        GradientStop { position: position2; color: color2 }
        GradientStop { position: position3; color: color3 }
    }
}
