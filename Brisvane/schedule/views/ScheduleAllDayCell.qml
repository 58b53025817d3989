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
    // The surface lists stories, then events, then reminders; each kind draws in that order.
    readonly property var stories: items.filter(entry => entry.kind === ScheduleSurface.Story)
    readonly property var events: items.filter(entry => entry.kind === ScheduleSurface.Event)
    readonly property var reminders: items.filter(entry => entry.kind === ScheduleSurface.Reminder)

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
            model: cell.stories
            delegate: Column {
                id: story
                required property var modelData
                objectName: "allDayStory"
                width: parent ? parent.width : 0
                spacing: 1
                ScheduleLoreTitle {
                    objectName: "allDayStoryTitle"
                    width: parent.width
                    text: story.modelData.title || ""
                    pixelSize: Metrics.subheadline
                    weight: Metrics.strong
                    elide: Text.ElideRight
                    idleColor: cell.primaryColor
                    dark: cell.dark
                    onClicked: cell.surface.openStoryLore(cell.column, story.modelData.index)
                    onHovered: (active, position) => cell.surface.hoverStoryLore(cell.column, story.modelData.index, active, position)
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "allDayStorySubtitle"
                    visible: (story.modelData.subtitle || "") !== ""
                    width: parent.width
                    text: story.modelData.subtitle || ""
                    font.pixelSize: Metrics.caption
                    elide: Text.ElideRight
                    color: cell.secondaryColor
                }
            }
        }

        Repeater {
            model: cell.events
            delegate: ScheduleEventLabel {
                id: eventLabel
                required property var modelData
                objectName: "allDayEvent"
                width: parent ? parent.width : 0
                compact: true
                title: modelData.title || ""
                eventColor: modelData.color || "gray"
                textColor: cell.primaryColor
                secondaryColor: cell.secondaryColor
                MouseArea {
                    anchors.fill: parent
                    onClicked: cell.surface.openAllDayEvent(cell.column, eventLabel.modelData.index)
                }
            }
        }

        Repeater {
            model: cell.reminders
            delegate: ScheduleReminderButton {
                required property var modelData
                objectName: "allDayReminder"
                width: parent ? parent.width : 0
                text: modelData.title || ""
                listColor: modelData.color || "gray"
                textColor: cell.primaryColor
                onClicked: cell.surface.openReminder(cell.column, modelData.id)
            }
        }
    }
}
