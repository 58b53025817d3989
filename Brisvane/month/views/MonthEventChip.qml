import QtQuick
import Brisvane

// One lane of a day cell and the chip it holds, if any: a colour bar and the title on the
// marker's tinted ground (clear for timed events), dimmed as the cell's values say (the
// title only as far as it still reads). Over a moon disc the cell's own ground lies under it, so the title reads on the dark new moon and
// the bright full moon alike. Takes no clicks of its own: a click on a chip is a click on
// its cell.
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
    required property bool overMoon
    required property color textColor
    required property color backingColor

    objectName: itemName
    visible: hasChip
    x: frameX
    y: frameY
    width: frameWidth
    height: frameHeight
    radius: 5
    // A little of the disc still shows through.
    color: overMoon ? Qt.rgba(backingColor.r, backingColor.g, backingColor.b, 0.85) : "transparent"

    Rectangle {
        objectName: "chipGround"
        anchors.fill: parent
        radius: parent.radius
        color: chip.background
        opacity: chip.chipOpacity
    }
    Rectangle {
        id: colourBar
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom; margins: 2 }
        width: 4
        radius: 2
        color: chip.markerColor
        opacity: chip.chipOpacity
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
        // Dimmed, the label colour at 60 %: the faintest that reads at 4.5:1 on the cells
        // and on the backing over a disc, in light and dark.
        color: chip.chipOpacity < 1 ? Qt.rgba(chip.textColor.r, chip.textColor.g, chip.textColor.b, 0.6) : chip.textColor
    }
}
