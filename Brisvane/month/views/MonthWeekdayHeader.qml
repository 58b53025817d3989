import QtQuick
import QtQuick.Controls
import Brisvane

// One weekday header over a grid column: a click opens the weekday's story, the pointer
// over it highlights it and hands its hover on; the help text names the Norse weekday.
Item {
    id: header
    required property MonthGridModel grid
    required property bool dark
    required property color secondaryColor
    required property int index
    required property int weekday
    required property string title
    required property string accessibilityLabel
    required property string helpText
    required property real frameX
    required property real frameWidth

    readonly property bool highlighted: grid.hoveredWeekday === weekday

    objectName: "weekdayHeader-" + index
    x: frameX
    width: frameWidth

    Accessible.role: Accessible.Button
    Accessible.name: accessibilityLabel
    Accessible.description: helpText
    Accessible.onPressAction: grid.openWeekdayLore(weekday)

    Rectangle {
        anchors.fill: parent
        color: header.highlighted ? Qt.rgba(1, 1, 1, 0.09) : "transparent"
    }

    Text {
        textFormat: Text.PlainText
        objectName: "weekdayTitle"
        anchors.fill: parent
        topPadding: 5
        bottomPadding: 5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: header.title
        font.pixelSize: Metrics.body
        font.weight: Metrics.strong
        // The story-title hover: secondary at rest, bright with an amber edge while hovered.
        color: pointer.containsMouse ? (header.dark ? "white" : "black") : header.secondaryColor
        style: pointer.containsMouse ? Text.Outline : Text.Normal
        styleColor: Qt.rgba(1, 0.72, 0.2, 0.45)
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        onEntered: {
            header.grid.hoverWeekday(header.weekday, true)
            header.grid.hoverWeekdayLore(header.weekday, true, mapToItem(null, mouseX, mouseY))
        }
        onExited: {
            header.grid.hoverWeekday(header.weekday, false)
            header.grid.hoverWeekdayLore(header.weekday, false, Qt.point(0, 0))
        }
        onPositionChanged: mouse => header.grid.hoverWeekdayLore(header.weekday, true, mapToItem(null, mouse.x, mouse.y))
        onClicked: header.grid.openWeekdayLore(header.weekday)
    }

    ToolTip.visible: pointer.containsMouse
    ToolTip.delay: 800
    ToolTip.text: helpText
}
