import QtQuick
import Brisvane

// The moon band at the back of a day cell, over the cells' common ground; it grows towards
// the moon's own day from both sides. The moon disc's slice and the rest of the cell lie
// over it.
Item {
    id: ground
    required property string dayKey
    required property real frameX
    required property real frameY
    required property real frameWidth
    required property real frameHeight
    required property bool hasBand
    required property var bandStops

    objectName: "ground-" + dayKey
    visible: hasBand
    x: frameX
    y: frameY
    width: frameWidth
    height: frameHeight
    Accessible.ignored: true

    // The band's four gradient stops; clear while a cell has none.
    function bandStop(i) {
        return i < bandStops.length ? bandStops[i] : { position: 0, color: "transparent" }
    }

    Rectangle {
        objectName: "moonBand"
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: ground.bandStop(0).position; color: ground.bandStop(0).color }
            GradientStop { position: ground.bandStop(1).position; color: ground.bandStop(1).color }
            GradientStop { position: ground.bandStop(2).position; color: ground.bandStop(2).color }
            GradientStop { position: ground.bandStop(3).position; color: ground.bandStop(3).color }
        }
    }
}
