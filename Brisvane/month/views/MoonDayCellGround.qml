import QtQuick

// The moon band at the back of a day cell, over the cells' common ground; it grows towards
// the moon's own day from both sides. The moon disc's slice and the rest of the cell lie
// over it. Drawn as two halves of the same gradient, each a smaller fill for the software
// renderer (see MonthGridRows.h).
Item {
    id: ground
    required property string groundName
    required property real frameX
    required property real frameY
    required property real frameWidth
    required property real frameHeight
    required property bool hasBand
    required property real bandPieceHeight
    required property real position0
    required property color color0
    required property real position1
    required property color color1
    required property real position2
    required property color color2
    required property real position3
    required property color color3

    objectName: groundName
    visible: hasBand
    x: frameX
    y: frameY
    width: frameWidth
    height: frameHeight
    Accessible.ignored: true

    Gradient {
        id: band
        orientation: Gradient.Horizontal
        GradientStop { position: ground.position0; color: ground.color0 }
        GradientStop { position: ground.position1; color: ground.color1 }
        GradientStop { position: ground.position2; color: ground.color2 }
        GradientStop { position: ground.position3; color: ground.color3 }
    }
    Rectangle {
        objectName: "moonBand"
        width: ground.width
        height: ground.bandPieceHeight
        gradient: band
    }
    Rectangle {
        y: ground.bandPieceHeight
        width: ground.width
        height: ground.bandPieceHeight
        gradient: band
    }
}
