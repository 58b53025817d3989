import QtQuick
import QtQuick.Controls

// A checkbox's box that reads in light and dark, where the style's own outline nearly
// matches the ground: an edge at 3:1 or more against the ground while unchecked, and a
// filled box with a tick when checked.
Rectangle {
    id: box
    required property CheckBox control
    property color edgeColor: box.control.palette.placeholderText
    property color fillColor: box.control.palette.link
    property color markColor: box.control.palette.window

    objectName: "checkIndicator"
    x: box.control.mirrored ? box.control.width - box.width - box.control.rightPadding : box.control.leftPadding
    y: box.control.topPadding + (box.control.availableHeight - box.height) / 2
    implicitWidth: 16
    implicitHeight: 16
    radius: 3
    color: box.control.checked ? box.fillColor : "transparent"
    border.width: box.control.checked ? 0 : 1.5
    border.color: box.edgeColor
    opacity: box.control.down ? 0.8 : 1

    Canvas {
        id: tick
        anchors.fill: parent
        visible: box.control.checked
        antialiasing: true
        onVisibleChanged: tick.requestPaint()
        onPaint: {
            const ctx = tick.getContext("2d")
            ctx.reset()
            ctx.scale(tick.width / 16, tick.height / 16)
            ctx.strokeStyle = box.markColor
            ctx.lineWidth = 2
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            ctx.beginPath()
            ctx.moveTo(4, 8.5)
            ctx.lineTo(7, 11.5)
            ctx.lineTo(12, 4.5)
            ctx.stroke()
        }
        Connections {
            target: box
            function onMarkColorChanged() { tick.requestPaint() }
        }
    }
}
