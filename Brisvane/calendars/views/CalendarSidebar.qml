import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The calendars of the window, grouped by account, and the reminder lists, each with its
// visibility checkbox; without access to events, the access state and "Connect calendars".
Item {
    id: root
    required property CalendarSidebarModel sidebar
    property bool dark: false

    readonly property color secondaryColor: Qt.rgba(theme.primary.r, theme.primary.g, theme.primary.b, 0.55)

    implicitWidth: 220

    ThemeColors { id: theme; dark: root.dark }

    Rectangle {
        anchors.fill: parent
        color: theme.background
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 16

            Text {
                textFormat: Text.PlainText
                objectName: "calendarsHeading"
                text: "Calendars"
                font.pixelSize: Metrics.body
                font.weight: Metrics.strong
                color: theme.primary
            }

            Text {
                textFormat: Text.PlainText
                objectName: "authorizationLabel"
                Layout.fillWidth: true
                visible: !root.sidebar.hasCalendarAccess
                text: root.sidebar.authorizationLabel
                wrapMode: Text.WordWrap
                font.pixelSize: Metrics.callout
                color: root.secondaryColor
            }
            Button {
                objectName: "connectButton"
                visible: !root.sidebar.hasCalendarAccess
                text: "Connect calendars"
                onClicked: root.sidebar.connectCalendars()
            }

            ColumnLayout {
                objectName: "calendarGroups"
                Layout.fillWidth: true
                visible: root.sidebar.hasCalendarAccess && root.sidebar.calendarRows.count > 0
                spacing: 9
                Repeater {
                    model: root.sidebar.calendarRows
                    delegate: CalendarSidebarRow {
                        Layout.fillWidth: true
                        sidebar: root.sidebar
                        secondaryColor: root.secondaryColor
                        textColor: theme.primary
                    }
                }
            }

            Rectangle {
                objectName: "remindersDivider"
                Layout.fillWidth: true
                visible: root.sidebar.hasReminderAccess
                implicitHeight: 1
                color: theme.gridLine
            }
            Text {
                textFormat: Text.PlainText
                objectName: "remindersHeading"
                visible: root.sidebar.hasReminderAccess
                text: "Reminders"
                font.pixelSize: Metrics.body
                font.weight: Metrics.strong
                color: theme.primary
            }
            Repeater {
                model: root.sidebar.reminderRows
                delegate: CalendarSidebarRow {
                    Layout.fillWidth: true
                    sidebar: root.sidebar
                    secondaryColor: root.secondaryColor
                    textColor: theme.primary
                }
            }
        }
    }

    Rectangle {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: 1
        color: theme.gridLine
    }

    Popup {
        id: sheet
        objectName: "propertiesSheet"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 0
        closePolicy: Popup.NoAutoClose
        // Takes the keyboard, so Escape, Return and Tab reach the sheet.
        focus: true
        visible: root.sidebar.editingCalendar !== null
        contentItem: Loader {
            id: sheetLoader
            focus: true
        }
    }

    // The sheet keeps the draft it was opened with until it goes, whatever the sidebar
    // holds meanwhile.
    Connections {
        target: root.sidebar
        function onEditingCalendarChanged() {
            sheetLoader.source = ""
            const editing = root.sidebar.editingCalendar
            if (editing !== null)
                sheetLoader.setSource("CalendarPropertiesEditor.qml", { editor: editing, dark: root.dark })
        }
    }

    Connections {
        target: root.sidebar.editingCalendar
        ignoreUnknownSignals: true
        function onDismissed() { root.sidebar.closeEditor() }
    }
}
