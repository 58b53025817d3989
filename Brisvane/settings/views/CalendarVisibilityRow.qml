import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// A calendar's visibility row: its colour dot, its title, a lock when it is read-only, and
// the switch that shows or hides it.
RowLayout {
    id: row
    required property var calendar
    readonly property alias checked: toggle.checked
    signal toggledTo(bool visible)

    objectName: "calendarRow." + row.calendar.id
    width: parent ? parent.width : implicitWidth
    spacing: 9

    Rectangle {
        implicitWidth: 9
        implicitHeight: 9
        radius: 4.5
        color: row.calendar.color
    }
    Text {
        text: row.calendar.title
        textFormat: Text.PlainText
        font.pixelSize: Metrics.body
        color: row.palette.windowText
    }
    Text {
        objectName: "calendarLock"
        visible: row.calendar.locked
        text: "🔒"
        font.pixelSize: Metrics.caption
        color: row.palette.placeholderText
        Accessible.name: "Read-only"
    }
    Item { Layout.fillWidth: true }
    Switch {
        id: toggle
        objectName: "calendarToggle"
        checked: row.calendar.visible
        Accessible.name: row.calendar.title
        onToggled: row.toggledTo(toggle.checked)
    }
}
