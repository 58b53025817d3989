import QtQuick
import Brisvane

// The look of an event: its title, and in full form its times and place, on the calendar's
// colour with a leading bar. Compact (the all-day row) shows at most two title lines and
// follows its content's height; the full form fills its frame and shows only the lines that
// fit whole in it (the title's first line always), so a short block shows no half line.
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

    // The room for lines between the insets, in full form.
    readonly property real room: label.height - 10
    readonly property real titleLine: Math.ceil(titleMetrics.height)
    readonly property real captionLine: Math.ceil(captionMetrics.height)
    readonly property bool showsTime: !label.compact && eventTitle.height + 2 + label.captionLine <= label.room
    readonly property int locationLines: label.compact || !label.showsTime || label.location === "" ? 0
        : Math.floor((label.room - eventTitle.height - 2 - eventTime.height - 2) / label.captionLine)

    FontMetrics { id: titleMetrics; font: eventTitle.font }
    FontMetrics { id: captionMetrics; font: eventTime.font }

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
            id: eventTitle
            objectName: "eventTitle"
            width: parent.width
            text: label.title
            textFormat: Text.PlainText
            font.pixelSize: Metrics.subheadline
            font.weight: Metrics.strong
            color: label.textColor
            wrapMode: Text.Wrap
            maximumLineCount: label.compact ? 2 : Math.max(1, Math.floor(label.room / label.titleLine))
            elide: Text.ElideRight
        }
        Text {
            id: eventTime
            textFormat: Text.PlainText
            objectName: "eventTime"
            visible: label.showsTime
            width: parent.width
            text: label.timeText
            font.pixelSize: Metrics.caption
            color: label.textColor
        }
        Text {
            objectName: "eventLocation"
            visible: label.locationLines > 0
            width: parent.width
            text: label.location
            textFormat: Text.PlainText
            font.pixelSize: Metrics.caption
            wrapMode: Text.Wrap
            maximumLineCount: Math.max(1, label.locationLines)
            elide: Text.ElideRight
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
