import QtQuick
import QtQuick.Layouts
import Brisvane

// One pending invitation: the calendar's dot, the title, when, who asks and which calendar.
RowLayout {
    id: row
    required property string identifier
    required property string title
    required property string dateText
    required property string organizer
    required property string calendarTitle
    required property color dotColor
    required property color textColor
    required property color secondaryColor

    objectName: "invitation-" + identifier
    spacing: 8

    Rectangle {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 5
        implicitWidth: 7
        implicitHeight: 7
        radius: 3.5
        color: row.dotColor
    }

    ColumnLayout {
        objectName: "lines"
        Layout.fillWidth: true
        spacing: 4
        Text {
            textFormat: Text.PlainText
            objectName: "title"
            Layout.fillWidth: true
            text: row.title
            wrapMode: Text.WordWrap
            font.pixelSize: Metrics.body
            font.weight: Metrics.strong
            color: row.textColor
        }
        Text {
            textFormat: Text.PlainText
            objectName: "date"
            text: row.dateText
            font.pixelSize: Metrics.caption
            color: row.textColor
        }
        Text {
            textFormat: Text.PlainText
            objectName: "organizer"
            visible: row.organizer.length > 0
            text: row.organizer
            font.pixelSize: Metrics.caption
            color: row.textColor
        }
        Text {
            textFormat: Text.PlainText
            objectName: "calendar"
            text: row.calendarTitle
            font.pixelSize: Metrics.caption
            color: row.secondaryColor
        }
    }
}
