import QtQuick
import Brisvane

// The two lines above a day: the weekday title, and the relation to the nearest full or new
// moon (the civil date with Gregorian dates). Both open and preview their stories; the
// selected day is drawn in the primary colour.
Item {
    id: header
    required property ScheduleSurface surface
    property int column: 0
    property color primaryColor: "black"
    property color secondaryColor: "gray"
    property bool dark: false

    readonly property var values: surface.headerCells[column] || ({})
    readonly property color dayColor: values.isSelected ? primaryColor : secondaryColor

    // The accessibility identifier of the day.
    objectName: values.accessibleId || ""
    height: ScheduleMetrics.headerHeight

    Column {
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: 3
        spacing: 2

        ScheduleLoreTitle {
            objectName: "weekdayTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            height: 24
            verticalAlignment: Text.AlignVCenter
            text: header.values.weekdayTitle || ""
            pixelSize: Metrics.heading
            weight: Metrics.strong
            idleColor: header.dayColor
            dark: header.dark
            onClicked: header.surface.openWeekdayLore(header.column)
            onHovered: (active, position) => header.surface.hoverWeekdayLore(header.column, active, position)
        }

        ScheduleLoreTitle {
            objectName: "moonLine"
            width: parent.width
            height: 16
            text: header.values.moonText || " "
            pixelSize: Metrics.subheadline
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            idleColor: header.dayColor
            dark: header.dark
            // Without a moon relation the line is plain text that opens nothing.
            storyEnabled: header.values.hasMoonStory || false
            onClicked: header.surface.openMoonLore(header.column)
            onHovered: (active, position) => header.surface.hoverMoonLore(header.column, active, position)
        }
    }
}
