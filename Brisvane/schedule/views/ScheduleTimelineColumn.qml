import QtQuick
import Brisvane

// One day of the 24-hour timeline: hour rows with grid lines and weather stamps, the timed
// events in their lanes, the preview of a dragged event, the reminders with a time and the
// current-time line. A double click on empty time starts a new event there.
Item {
    id: columnView
    required property ScheduleSurface surface
    property int column: 0
    property Item scroller
    property ThemeColors theme
    property color secondaryColor: "gray"

    readonly property ScheduleColumnModel values: surface.columns[column]
    readonly property color primaryColor: theme ? theme.primary : "black"
    // One device pixel: a thinner line covers no pixel centre at some positions, and the
    // GPU renderer leaves it out there.
    readonly property real devicePixel: 1 / Math.max(1, Screen.devicePixelRatio)

    objectName: "timelineColumn-" + column
    height: ScheduleMetrics.timelineHeight

    // Hour rows: the grid line on each row's top edge; the row takes the double click.
    Repeater {
        model: 24
        delegate: Item {
            required property int index
            objectName: "hourRow-" + index
            y: index * columnView.surface.hourHeight
            width: columnView.width
            height: columnView.surface.hourHeight
            Rectangle {
                width: parent.width
                height: Math.max(0.5, 1 / Math.max(1, Screen.devicePixelRatio))
                color: columnView.theme ? columnView.theme.gridLine : "lightgray"
            }
            MouseArea {
                anchors.fill: parent
                onDoubleClicked: mouse => columnView.surface.addEventAt(columnView.column, index, mouse.y)
            }
        }
    }

    Repeater {
        model: columnView.values.stamps
        delegate: WeatherStamp {
            required property real frameY
            required temperatureText
            required accessibleName
            required sky
            objectName: "weatherStamp"
            y: frameY
            textColor: columnView.secondaryColor
        }
    }

    Repeater {
        model: columnView.values.blocks
        delegate: Item {
            id: block
            required property string occurrenceId
            required property real frameX
            required property real frameY
            required property real frameWidth
            required property real frameHeight
            required property string title
            required property string timeText
            required property string location
            required property color color
            required property bool isEditable
            required property bool canResizeStart
            required property bool canResizeEnd
            required property string accessibleName
            required property string accessibleHint

            objectName: "eventBlock-" + occurrenceId
            x: frameX
            y: frameY
            width: frameWidth
            height: frameHeight
            clip: true
            opacity: columnView.surface.draggedId === occurrenceId ? 0.15 : 1
            Accessible.role: Accessible.Button
            Accessible.name: accessibleName
            Accessible.description: accessibleHint
            Accessible.onPressAction: columnView.surface.clickBlock(columnView.column, occurrenceId)

            ScheduleEventLabel {
                width: parent.width
                height: parent.height
                title: block.title
                timeText: block.timeText
                location: block.location
                eventColor: block.color
                textColor: columnView.primaryColor
                secondaryColor: columnView.secondaryColor
            }
            ScheduleEventArea {
                objectName: "eventArea"
                anchors.fill: parent
                surface: columnView.surface
                column: columnView.column
                occurrenceId: block.occurrenceId
                scroller: columnView.scroller
                canEdit: block.isEditable && columnView.surface.editingEnabled && columnView.enabled
                canResizeStart: block.canResizeStart
                canResizeEnd: block.canResizeEnd
            }
        }
    }

    Item {
        objectName: "dragPreview"
        visible: columnView.values.hasPreview
        x: columnView.values.previewFrame.x
        y: columnView.values.previewFrame.y
        width: columnView.values.previewFrame.width
        height: columnView.values.previewFrame.height
        clip: true
        z: 1
        ScheduleEventLabel {
            width: parent.width
            height: parent.height
            title: columnView.values.previewTitle
            timeText: columnView.values.previewTimeText
            location: columnView.values.previewLocation
            eventColor: columnView.values.previewColor
            textColor: columnView.primaryColor
            secondaryColor: columnView.secondaryColor
        }
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: "transparent"
            border.width: 1.5
            border.color: columnView.values.previewColor
        }
    }

    Repeater {
        model: columnView.values.reminders
        delegate: ScheduleReminderButton {
            required property string reminderId
            required property real frameX
            required property real frameY
            required property real frameWidth
            required property string label
            required property color color
            objectName: "timedReminder"
            x: frameX
            y: frameY
            width: frameWidth
            text: label
            listColor: color
            textColor: columnView.primaryColor
            onClicked: columnView.surface.openReminder(columnView.column, reminderId)
        }
    }

    Rectangle {
        objectName: "currentTimeLine"
        visible: columnView.values.currentTimeY >= 0
        y: columnView.values.currentTimeY
        width: columnView.width
        height: Math.max(0.7, columnView.devicePixel)
        color: Qt.rgba(1, 0.23, 0.19, 1)
        z: 2
    }

    // Between the days, and between the gutter and the first day; white would vanish on a
    // light ground.
    Rectangle {
        objectName: "daySeparator"
        width: Math.max(0.5, columnView.devicePixel)
        height: parent.height
        color: columnView.theme && !columnView.theme.dark ? columnView.theme.gridLine : Qt.rgba(1, 1, 1, 0.13)
        z: 3
    }
}
