import QtQuick
import Brisvane

// The look of an event: its title, and in full form its times and place, on the calendar's
// colour with a leading bar. Compact (the all-day row) shows at most two title lines and
// follows its content's height; the full form fills its frame, which clips it.
Item {
    id: label
    property bool compact: false
    property string title
    property string timeText
    property string location
    property color eventColor: "gray"
    property color textColor: "black"
    property color secondaryColor: "gray"

    implicitHeight: content.implicitHeight + 10

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: Qt.rgba(label.eventColor.r, label.eventColor.g, label.eventColor.b, 0.38)
    }

    Column {
        id: content
        x: 5
        y: 5
        width: label.width - 10
        spacing: 2

        Text {
            objectName: "eventTitle"
            width: parent.width
            text: label.title
            textFormat: Text.PlainText
            font.pixelSize: Metrics.subheadline
            font.weight: Metrics.strong
            color: label.textColor
            wrapMode: Text.Wrap
            maximumLineCount: label.compact ? 2 : 1000
            elide: label.compact ? Text.ElideRight : Text.ElideNone
        }
        Text {
            textFormat: Text.PlainText
            objectName: "eventTime"
            visible: !label.compact
            width: parent.width
            text: label.timeText
            font.pixelSize: Metrics.caption
            color: label.textColor
        }
        Text {
            objectName: "eventLocation"
            visible: !label.compact && label.location !== ""
            width: parent.width
            text: label.location
            textFormat: Text.PlainText
            font.pixelSize: Metrics.caption
            wrapMode: Text.Wrap
            color: label.secondaryColor
        }
    }

    Rectangle {
        width: 3
        height: parent.height
        radius: 2
        color: label.eventColor
    }
}
