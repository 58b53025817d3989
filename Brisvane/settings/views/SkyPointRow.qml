import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// One colour point of a custom sky: its colour, its delete button while another point is
// left, and its position on the sky's unit square.
ColumnLayout {
    id: row
    required property SkyTabModel sky
    required property var point

    objectName: "skyPointRow"
    width: parent.width
    spacing: 7

    RowLayout {
        ColorWell {
            objectName: "skyPointColor"
            title: "Color"
            color: row.point.color
            onPicked: (chosen) => row.sky.setPointColor(row.point.id, chosen)
        }
        TrashButton {
            objectName: "deleteSkyPoint"
            visible: row.sky.canDeletePoint
            onClicked: row.sky.deletePoint(row.point.id)
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Label { text: "X"; opacity: 0.65 }
        Slider {
            objectName: "skyPointX"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: row.point.x
            onMoved: row.sky.movePoint(row.point.id, value, row.point.y)
        }
        Label { text: "Y"; opacity: 0.65 }
        Slider {
            objectName: "skyPointY"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: row.point.y
            onMoved: row.sky.movePoint(row.point.id, row.point.x, value)
        }
    }
}
