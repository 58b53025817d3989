import QtQuick
import Brisvane

// One lane of a day cell and the chip it holds, if any: a colour bar and the title on the
// marker's tinted ground (clear for timed events), dimmed as the cell's values say. Takes no
// clicks of its own: a click on a chip is a click on its cell.
Rectangle {
    id: chip
    required property bool hasChip
    required property string itemName
    required property string dayKey
    required property string title
    required property color markerColor
    required property color background
    required property real frameX
    required property real frameY
    required property real frameWidth
    required property real frameHeight
    required property real chipOpacity
    required property color textColor

    objectName: itemName
    visible: hasChip
    x: frameX
    y: frameY
    width: frameWidth
    height: frameHeight
    opacity: chipOpacity
    radius: 5
    color: background

    Rectangle {
        id: colourBar
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom; margins: 2 }
        width: 4
        radius: 2
        color: chip.markerColor
    }
    Text {
        objectName: "chipTitle"
        textFormat: Text.PlainText
        anchors { left: colourBar.right; right: parent.right; top: parent.top; bottom: parent.bottom }
        anchors.leftMargin: 4
        anchors.rightMargin: 2
        verticalAlignment: Text.AlignVCenter
        text: chip.title
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: Metrics.callout
        font.weight: Metrics.emphasis
        color: chip.textColor
    }
}
