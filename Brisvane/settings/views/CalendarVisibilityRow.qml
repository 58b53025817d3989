import QtQuick
import QtQuick.Controls
import Brisvane

// A calendar's visibility toggle: its colour dot, its title and, when read-only, a lock.
Switch {
    id: row
    required property var calendar
    signal toggledTo(bool visible)

    objectName: "calendarRow." + row.calendar.id
    width: parent ? parent.width : implicitWidth
    checked: row.calendar.visible
    onToggled: row.toggledTo(row.checked)

    contentItem: Row {
        leftPadding: row.indicator.width + row.spacing
        spacing: 9

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 9
            height: 9
            radius: 4.5
            color: row.calendar.color
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: row.calendar.title
            textFormat: Text.PlainText
            font.pixelSize: Metrics.body
            color: row.palette.windowText
        }
        Text {
            objectName: "calendarLock"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.calendar.locked
            text: "🔒"
            font.pixelSize: Metrics.caption
            color: row.palette.placeholderText
            Accessible.name: "Read-only"
        }
    }
}
