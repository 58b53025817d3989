import QtQuick
import Brisvane

// One day's all-day cell: the lunar calendar's events of the day as story buttons, the
// user's all-day events (without copies of those) and the reminders without a time. It grows
// with its items; nothing is cut off.
Item {
    id: cell
    required property ScheduleSurface surface
    property int column: 0
    property color primaryColor: "black"
    property color secondaryColor: "gray"
    property bool dark: false

    readonly property var items: surface.allDayCells[column] || []

    objectName: "allDayCell-" + column
    implicitHeight: Math.max(ScheduleMetrics.allDayMinimumHeight, list.implicitHeight + 10)
    height: implicitHeight

    Column {
        id: list
        x: 5
        y: 5
        width: cell.width - 10
        spacing: 4

        Repeater {
            model: cell.items
            delegate: Loader {
                required property var modelData
                width: list.width
                sourceComponent: modelData.kind === ScheduleSurface.Story ? storyButton
                               : modelData.kind === ScheduleSurface.Event ? eventItem : reminderItem
                property var entry: modelData
            }
        }
    }

    Component {
        id: storyButton
        Column {
            id: story
            objectName: "allDayStory"
            width: parent ? parent.width : 0
            spacing: 1
            readonly property var entry: parent ? parent.entry : ({})
            ScheduleStoryTitle {
                objectName: "allDayStoryTitle"
                width: parent.width
                text: story.entry.title || ""
                pixelSize: Metrics.subheadline
                weight: Metrics.strong
                elide: Text.ElideRight
                idleColor: cell.primaryColor
                dark: cell.dark
                onClicked: cell.surface.openStoryLore(cell.column, story.entry.index)
                onHovered: (active, position) => cell.surface.hoverStoryLore(cell.column, story.entry.index, active, position)
            }
            Text {
                objectName: "allDayStorySubtitle"
                visible: (story.entry.subtitle || "") !== ""
                width: parent.width
                text: story.entry.subtitle || ""
                font.pixelSize: Metrics.caption
                elide: Text.ElideRight
                color: cell.secondaryColor
            }
        }
    }

    Component {
        id: eventItem
        ScheduleEventLabel {
            objectName: "allDayEvent"
            readonly property var entry: parent ? parent.entry : ({})
            width: parent ? parent.width : 0
            compact: true
            title: entry.title || ""
            eventColor: entry.color || "gray"
            textColor: cell.primaryColor
            secondaryColor: cell.secondaryColor
            MouseArea {
                anchors.fill: parent
                onClicked: cell.surface.openAllDayEvent(cell.column, parent.entry.index)
            }
        }
    }

    Component {
        id: reminderItem
        ScheduleReminderButton {
            objectName: "allDayReminder"
            readonly property var entry: parent ? parent.entry : ({})
            width: parent ? parent.width : 0
            text: entry.title || ""
            listColor: entry.color || "gray"
            textColor: cell.primaryColor
            onClicked: cell.surface.openReminder(cell.column, entry.id)
        }
    }
}
