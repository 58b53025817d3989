import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Brisvane

// A main window: the toolbar over the sidebar and the current surface, the floating search
// panel, the story presented over them and the story-title preview, the creation popover, the
// calendar-access alert and the start-up question of which calendars to use. Everything it
// shows and does is the window root's.
Window {
    id: window
    required property BrisvaneRootModel root
    required property BrisvaneApplication app

    title: "Brisvane"
    minimumWidth: 1120
    minimumHeight: 760
    width: 1120
    height: 760
    visible: true
    color: theme.background

    ThemeColors { id: theme; dark: window.root.dark }

    RootViewBindings { id: bindings; root: window.root }

    function reportState() {
        root.setWindowState(active, visibility !== Window.Hidden && visibility !== Window.Minimized)
    }
    onActiveChanged: reportState()
    onVisibilityChanged: reportState()
    // The start-up work begins with the first frame (see the application scene).
    Component.onCompleted: reportState()

    // Holding Space shows Gregorian dates while nothing else owns the window.
    GregorianKeyHoldCapture {
        objectName: "gregorianKeyCapture"
        window: window
        isEnabled: window.root.canPreviewGregorianWithKeyboard
        sheetOpen: sidebarLoader.item !== null && (sidebarLoader.item as CalendarSidebar).sidebar.editingCalendar !== null
        onHold: held => window.root.isGregorianKeyboardPressed = held
    }

    Shortcut { sequence: "Ctrl+N"; onActivated: window.root.toggleCreationChoices() }
    Shortcut { sequence: "Ctrl+F"; onActivated: window.root.showSearch() }
    Shortcut { sequence: "Ctrl+,"; onActivated: window.root.openSettings() }
    Shortcut { sequence: "Ctrl+Shift+N"; onActivated: window.app.openWindow() }

    // The window's root content: hover positions are reported in its coordinates.
    Item {
        id: rootStack
        objectName: "calendarRoot"
        anchors.fill: parent
        // Nothing but the background until the first frame can show the whole lunation.
        visible: window.root.contentReady

        // The open story over the window's content, which it disables meanwhile.
        LorePresentation {
            objectName: "storyLayer"
            anchors.fill: parent
            story: window.root.story
            maximumPageHeight: 690
            backdropOpacity: 0.42
            backdropName: "Close calendar story from outside"
            cornerRadius: 20
            shadowOpacity: 0.55
            shadowBlur: 22
            shadowDrop: 8
            onOpenTopic: key => window.root.story.openRelated(key)

            ColumnLayout {
                id: mainColumn
                anchors.fill: parent
                spacing: 0

                MainToolbar {
                    objectName: "toolbar"
                    Layout.fillWidth: true
                    root: window.root
                    theme: theme
                    coordinateSpace: rootStack
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "storeError"
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    visible: window.app.storeError.length > 0
                    text: window.app.storeError
                    color: "#ff8a80"
                    font.pixelSize: Metrics.callout
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 0

                    Loader {
                        id: sidebarLoader
                        objectName: "sidebarLoader"
                        active: window.root.showingCalendars
                        visible: active
                        Layout.preferredWidth: 220
                        Layout.fillHeight: true
                        sourceComponent: CalendarSidebar {
                            objectName: "calendarSidebar"
                            dark: theme.dark
                            sidebar: CalendarSidebarModel { model: window.root.model }
                        }
                    }

                    SurfaceHost {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        root: window.root
                        bindings: bindings
                        theme: theme
                    }
                }
            }

            Loader {
                id: searchLoader
                objectName: "searchPanelLoader"
                z: 11
                active: window.root.showingSearch
                anchors { top: parent.top; right: parent.right; topMargin: 48; rightMargin: 12 }
                width: 470
                height: 580
                sourceComponent: EventSearchPanel {
                    objectName: "searchPanel"
                    search: SearchPanelModel {
                        id: searchModel
                        model: window.root.model
                        showGregorianDates: window.root.isGregorianPressed
                        weekStart: window.root.settings.parsedWeekStart
                        dark: theme.dark
                        Component.onCompleted: bindings.searchPanel = searchModel
                    }
                }
            }
        }

        LoreHoverLayer {
            anchors.fill: parent
            z: 30
            story: window.root.story
        }
    }

    CreationPopover {
        creation: window.root.creation
        bindings: bindings
        theme: theme
    }

    CalendarAccessAlert {
        root: window.root
    }

    StoreChoiceQuestion {
        choice: window.app.storeChoice
    }
}
