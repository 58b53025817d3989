import QtQuick
import Brisvane

// The month surface: a row of weekday headers over the lunation's grid of day cells, with
// the grid rules, multi-day bars, week captions and weather stamps laid over the cells, or
// the unavailable state when the selected day has no lunation. Every frame and text comes
// ready from the grid model.
Item {
    id: root
    required property MonthGridModel grid
    property bool dark: true

    readonly property color secondaryColor: Qt.rgba(themeColors.primary.r, themeColors.primary.g, themeColors.primary.b, 0.55)

    ThemeColors { id: themeColors; dark: root.dark }

    Rectangle {
        id: headerRow
        objectName: "weekdayHeaders"
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: MonthMetrics.weekdayHeaderHeight
        color: themeColors.background

        Repeater {
            model: root.grid.headers
            delegate: MonthWeekdayHeader {
                grid: root.grid
                dark: root.dark
                secondaryColor: root.secondaryColor
                height: headerRow.height
            }
        }
    }

    Item {
        id: gridArea
        objectName: "monthGrid"
        anchors { top: headerRow.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: root.grid.hasCycle

        Binding {
            target: root.grid
            property: "gridSize"
            value: Qt.size(gridArea.width, gridArea.height)
        }

        // The cells back to front: their ground (one colour for all), the moon bands, the
        // moon discs' slices, the cells' washes, marks and click layers, then the chips in
        // their lanes.
        Rectangle {
            anchors.fill: parent
            color: themeColors.cellBackground
        }
        Repeater {
            model: root.grid.cells
            delegate: MoonDayCellGround {}
        }
        Repeater {
            model: root.grid.newMoonDiscs
            delegate: MonthMoonDiscSlice {
                isFullMoon: false
                hue: root.grid.fullMoonHue
            }
        }
        Repeater {
            model: root.grid.fullMoonDiscs
            delegate: MonthMoonDiscSlice {
                isFullMoon: true
                hue: root.grid.fullMoonHue
            }
        }
        Repeater {
            model: root.grid.cells
            delegate: MoonDayCell {
                grid: root.grid
                theme: themeColors
                secondaryColor: root.secondaryColor
            }
        }
        Repeater {
            model: root.grid.chips
            delegate: MonthEventChip {
                textColor: themeColors.primary
                backingColor: themeColors.cellBackground
            }
        }

        // The grid rules: the column lines, the tops of the later rows and the border.
        MonthGridRulesItem {
            objectName: "gridRules"
            anchors.fill: parent
            grid: root.grid
            color: themeColors.gridLine
        }

        Repeater {
            model: root.grid.bars
            delegate: MonthMultidayBar {}
        }

        Repeater {
            model: root.grid.captions
            delegate: MonthWeekCaption {
                theme: themeColors
                secondaryColor: root.secondaryColor
            }
        }

        Repeater {
            model: root.grid.stamps
            // Placed on its day's cell; a spare stamp (no width) draws and says nothing.
            delegate: WeatherStamp {
                id: monthStamp
                required property string identifier
                required property real frameX
                required property real frameY
                required property real frameWidth
                required property real frameHeight
                required property string accessibilityLabel
                required temperatureText
                required sky
                objectName: monthStamp.identifier
                visible: monthStamp.frameWidth > 0
                x: monthStamp.frameX
                y: monthStamp.frameY
                width: monthStamp.frameWidth
                height: monthStamp.frameHeight
                accessibleName: monthStamp.accessibilityLabel
                textColor: themeColors.primary
            }
        }

        // In front of everything in the grid, so the renderer meets it first.
        WholeRepaintHint {
            anchors.fill: parent
            revision: root.grid.revision
        }
    }

    MonthUnavailableView {
        anchors { top: headerRow.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: !root.grid.hasCycle
        grid: root.grid
        textColor: themeColors.primary
        secondaryColor: root.secondaryColor
    }
}
