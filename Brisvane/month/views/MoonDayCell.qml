import QtQuick
import Brisvane

// The front of a day cell, over its ground and moon slice: the hover wash, today's border,
// the Gregorian tab, and the click layer over all of it (the cell's chips lie in the grid's
// chip layer, inside the lanes and clear of the border and the tab).
// Placeholder cells outside the lunation take no pointer input and are hidden from
// accessibility.
Item {
    id: cell
    required property MonthGridModel grid
    required property ThemeColors theme
    required property color secondaryColor
    required property string dayKey
    required property string cellName
    required property real frameX
    required property real frameY
    required property real frameWidth
    required property real frameHeight
    required property bool isOutsideCycle
    required property bool isToday
    required property bool showsGregorianTab
    required property string gregorianDay
    required property string accessibilityLabel

    objectName: cellName
    x: frameX
    y: frameY
    width: frameWidth
    height: frameHeight

    Accessible.role: Accessible.Button
    Accessible.name: accessibilityLabel
    Accessible.ignored: isOutsideCycle
    Accessible.onPressAction: grid.openDay(dayKey)

    Rectangle {
        objectName: "hoverWash"
        anchors.fill: parent
        color: cell.theme.primary
        opacity: clickLayer.visible && clickLayer.hovered ? 0.07 : 0
    }

    Rectangle {
        objectName: "todayBorder"
        anchors.fill: parent
        visible: cell.isToday
        color: "transparent"
        border.color: cell.grid.todayColor
        border.width: 0.7
    }

    CornerTab {
        objectName: "gregorianTab"
        anchors { top: parent.top; right: parent.right }
        width: MonthMetrics.gregorianTabWidth
        height: 24
        visible: cell.showsGregorianTab
        roundsBottomLeading: true
        radius: 12
        fillColor: cell.theme.background
        strokeColor: cell.theme.gridLine
        strokeWidth: 0.5
        Text {
            textFormat: Text.PlainText
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: cell.gregorianDay
            font.pixelSize: Metrics.subheadline
            font.weight: Metrics.strong
            color: cell.secondaryColor
        }
    }

    ClickLayerItem {
        id: clickLayer
        objectName: "clickLayer"
        anchors.fill: parent
        visible: !cell.isOutsideCycle
        identity: cell.dayKey
        onSingleClicked: cell.grid.openDay(cell.dayKey)
        onDoubleClicked: cell.grid.addEvent(cell.dayKey)
    }
}
