import QtQuick
import QtQuick.Controls
import Brisvane

// The day surface: three days side by side (five laid out, the outer two just outside the
// frame) with a header row, an all-day row and a scrolling 24-hour timeline. Every frame and
// text comes ready from the surface model; sideways scrolling pages by a day.
//
// What the window gives it:
//   model               the window's calendar model (BrisvaneModel)
//   weekStart           "monday" or "sunday"
//   showGregorianDates  English weekdays and civil dates in the header
//   showRunes, showWeather
//   weatherSource       an AmbientWeatherSource* in a QVariant (none: no stamps)
//   loreOpener          a CalendarLoreOpener* in a QVariant (none: stories only signalled)
//   interactionEnabled  false turns paging and event editing off
//   sceneActive, dark
//   reduceMotion        the desktop's unless set
// What it tells the window:
//   openEvent(event, occurrenceId)   an event to open in the editor (a CalendarEvent)
//   addEvent(start)                  a new event starting then (double click on empty time)
//   openLore(topic, topicId)         a story to open (a CalendarLoreTopic)
//   hoverLore(topic, topicId, active, position)   hover phases over story titles, in window coordinates
Item {
    id: root
    objectName: "scheduleView"

    property BrisvaneModel model: null
    property string weekStart: "monday"
    property bool showGregorianDates: false
    property bool showRunes: false
    property bool showWeather: true
    property var weatherSource
    property var loreOpener
    property bool interactionEnabled: true
    property bool sceneActive: true
    property bool reduceMotion: DesktopSettings.reduceMotion
    property bool dark: false
    readonly property ScheduleSurface surface: surfaceModel

    signal openEvent(var event, string occurrenceId)
    signal addEvent(date start)
    signal openLore(var topic, string topicId)
    signal hoverLore(var topic, string topicId, bool active, point position)

    readonly property color secondaryColor: Qt.rgba(themeColors.primary.r, themeColors.primary.g, themeColors.primary.b, 0.55)

    ScheduleSurface {
        id: surfaceModel
        model: root.model
        weekStart: root.weekStart
        showGregorianDates: root.showGregorianDates
        showRunes: root.showRunes
        showWeather: root.showWeather
        weatherSource: root.weatherSource
        loreOpener: root.loreOpener
        interactionEnabled: root.interactionEnabled
        enabled: root.enabled
        sceneActive: root.sceneActive
        reduceMotion: root.reduceMotion
        surfaceWidth: root.width
        onOpenEventRequested: (event, occurrenceId) => root.openEvent(event, occurrenceId)
        onAddEventRequested: start => root.addEvent(start)
        onLoreRequested: (topic, topicId) => root.openLore(topic, topicId)
        onLoreHovered: (topic, topicId, active, position) => root.hoverLore(topic, topicId, active, position)
    }

    ThemeColors { id: themeColors; dark: root.dark }

    Rectangle {
        anchors.fill: parent
        color: themeColors.cellBackground
    }

    // Behind the content: sideways scrolling pages the days.
    ScheduleScrollArea {
        objectName: "scrollCapture"
        anchors.fill: parent
        surface: surfaceModel
    }

    Column {
        anchors.fill: parent

        Row {
            objectName: "headerRow"
            height: ScheduleMetrics.headerHeight
            Item { width: surfaceModel.timeGutter; height: 1 }
            ScheduleDayStrip {
                surface: surfaceModel
                height: ScheduleMetrics.headerHeight
                cell: Component {
                    ScheduleDayHeader {
                        surface: surfaceModel
                        secondaryColor: root.secondaryColor
                        primaryColor: themeColors.primary
                        dark: root.dark
                    }
                }
            }
        }

        Row {
            id: allDayRow
            objectName: "allDayRow"
            height: allDayStrip.tallest
            Text {
                textFormat: Text.PlainText
                objectName: "allDayLabel"
                width: surfaceModel.timeGutter
                topPadding: 7
                horizontalAlignment: Text.AlignHCenter
                text: "All day"
                font.pixelSize: Metrics.caption
                color: root.secondaryColor
            }
            ScheduleDayStrip {
                id: allDayStrip
                surface: surfaceModel
                property real tallest: ScheduleMetrics.allDayMinimumHeight
                height: tallest
                cell: Component {
                    ScheduleAllDayCell {
                        surface: surfaceModel
                        primaryColor: themeColors.primary
                        secondaryColor: root.secondaryColor
                        dark: root.dark
                        onImplicitHeightChanged: allDayStrip.measure()
                    }
                }
                function measure() {
                    let h = ScheduleMetrics.allDayMinimumHeight
                    for (const cell of cells())
                        h = Math.max(h, cell.implicitHeight)
                    tallest = h
                }
            }
        }

        Item { width: 1; height: 2 }

        Rectangle {
            objectName: "divider"
            width: root.width
            height: 1
            color: themeColors.gridLine
        }

        Flickable {
            id: timeline
            objectName: "timeline"
            width: root.width
            height: root.height - y
            clip: true
            contentWidth: width
            contentHeight: ScheduleMetrics.timelineHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            // 08:00 at the top each time the timeline comes on screen, unless the current-time
            // line would be out of the frame. Paging keeps the position, except that today
            // coming into the frame brings its line into view. Until the user scrolls, a new
            // frame height places the timeline again.
            property real placedFrom: -1
            property bool placing: false
            property bool touched: true
            readonly property bool showsToday: surfaceModel.currentTimeY >= 0
            function place(from) {
                if (!timeline.visible || timeline.height <= 0)
                    return
                timeline.placing = true
                timeline.contentY = surfaceModel.timelineScroll(from, timeline.height)
                timeline.placing = false
                timeline.placedFrom = from
                timeline.touched = false
            }
            function placeMorning() { timeline.place(ScheduleMetrics.firstShownHour * surfaceModel.hourHeight) }
            Component.onCompleted: timeline.placeMorning()
            onVisibleChanged: if (timeline.visible) timeline.placeMorning()
            onHeightChanged: {
                if (timeline.placedFrom < 0)
                    timeline.placeMorning()
                else if (!timeline.touched)
                    timeline.place(timeline.placedFrom)
            }
            onContentYChanged: if (!timeline.placing) timeline.touched = true
            onMovingChanged: if (timeline.moving) timeline.touched = true
            onShowsTodayChanged: if (timeline.showsToday) timeline.place(timeline.contentY)

            Row {
                Column {
                    objectName: "hourGutter"
                    Repeater {
                        model: surfaceModel.hourLabels
                        delegate: Text {
                            textFormat: Text.PlainText
                            required property string modelData
                            width: surfaceModel.timeGutter
                            height: surfaceModel.hourHeight
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData
                            font.pixelSize: Metrics.caption
                            color: root.secondaryColor
                        }
                    }
                }
                ScheduleDayStrip {
                    surface: surfaceModel
                    height: ScheduleMetrics.timelineHeight
                    cell: Component {
                        ScheduleTimelineColumn {
                            surface: surfaceModel
                            scroller: timeline
                            theme: themeColors
                            secondaryColor: root.secondaryColor
                        }
                    }
                }
            }
        }
    }

    ScheduleTimeChangeDialogs {
        surface: surfaceModel
    }
}
