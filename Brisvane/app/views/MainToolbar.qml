import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The one control row across the top of a main window: the title, calendars and invitations,
// the New button with its chooser, the surface picker, the date controls, the appearance
// switch and search.
Item {
    id: toolbar
    required property BrisvaneRootModel root
    required property ThemeColors theme
    property Item coordinateSpace: null

    readonly property color primary: theme.primary
    // A popover's edge: the text colour thinned to the least that still stands out (3:1)
    // against the window on either ground.
    readonly property color popoverEdge: Qt.rgba(primary.r, primary.g, primary.b, 0.45)

    implicitHeight: 43

    // The surfaces as the picker's choices, each named by its title.
    function choicesOf(surfaces: list<string>): var {
        const choices = []
        for (let i = 0; i < surfaces.length; ++i)
            choices.push({title: surfaces[i], value: surfaces[i]})
        return choices
    }

    RowLayout {
        anchors { fill: parent; leftMargin: 12; rightMargin: 12; topMargin: 1; bottomMargin: 2 }
        spacing: 8

        HeaderIdentity {
            Layout.alignment: Qt.AlignVCenter
            Layout.maximumWidth: implicitWidth
            Layout.fillWidth: true
            root: toolbar.root
            primary: toolbar.primary
            dark: toolbar.theme.dark
            coordinateSpace: toolbar.coordinateSpace
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }

        Row {
            spacing: 2
            ToolbarButton {
                objectName: "calendarsButton"
                symbol: "sidebar.left"
                tooltip: "Show or hide calendars"
                tint: toolbar.primary
                onClicked: toolbar.root.showingCalendars = !toolbar.root.showingCalendars
            }
            ToolbarButton {
                id: invitationsButton
                objectName: "invitationsButton"
                symbol: "tray"
                tooltip: "Incoming invitations"
                tint: toolbar.primary
                Accessible.name: toolbar.root.invitationsLabel
                showsPopover: toolbar.root.showingInvitations
                onClicked: toolbar.root.showingInvitations = !toolbar.root.showingInvitations

                Rectangle {
                    objectName: "invitationsDot"
                    visible: toolbar.root.hasInvitations
                    anchors { top: parent.top; right: parent.right; topMargin: 3 }
                    width: 7
                    height: 7
                    radius: 3.5
                    color: toolbar.theme.accent
                    Accessible.ignored: true
                }

                ToolbarPopover {
                    id: invitationsPopover
                    objectName: "invitationsPopover"
                    width: 360
                    height: 420
                    padding: 0
                    visible: toolbar.root.showingInvitations
                    onClosed: toolbar.root.showingInvitations = false
                    contentItem: Item {
                        PopoverCommands { root: toolbar.root; active: invitationsPopover.opened }
                        Loader {
                            anchors.fill: parent
                            active: invitationsPopover.visible
                            sourceComponent: InvitationInbox {
                                dark: toolbar.theme.dark
                                inbox: InvitationInboxModel { model: toolbar.root.model }
                            }
                        }
                        // Over the inbox, which fills the popover: the edge that sets it off
                        // from the window behind, in light as in dark.
                        Rectangle {
                            objectName: "invitationsEdge"
                            anchors.fill: parent
                            color: "transparent"
                            border.width: 1
                            border.color: toolbar.popoverEdge
                        }
                    }
                }
            }
        }

        ToolbarButton {
            id: newButton
            objectName: "newButton"
            implicitWidth: 28
            symbol: "plus"
            tooltip: "New event or reminder"
            tint: toolbar.primary
            showsPopover: toolbar.root.showingCreationChoices
            onClicked: toolbar.root.toggleCreationChoices()

            ToolbarPopover {
                id: chooser
                objectName: "creationChooser"
                padding: 22
                visible: toolbar.root.showingCreationChoices
                onClosed: toolbar.root.showingCreationChoices = false
                // Every opening starts on the first choice, whichever was picked last.
                onAboutToShow: (choiceRepeater.itemAt(0) as Item).focus = true
                background: Rectangle {
                    color: toolbar.theme.background
                    radius: 10
                    border.color: toolbar.theme.gridLine
                    PopoverCommands { root: toolbar.root; active: chooser.opened }
                }
                contentItem: Row {
                    spacing: 28
                    Repeater {
                        id: choiceRepeater
                        model: [{ title: "New Event", symbol: "calendar.badge.plus" },
                                { title: "New Reminder", symbol: "checklist" }]
                        // Arrows and Tab move between the two, Return or Space picks the one
                        // with the ring.
                        delegate: AbstractButton {
                            id: choice
                            required property var modelData
                            required property int index
                            objectName: modelData.title === "New Event" ? "newEventChoice" : "newReminderChoice"
                            focusPolicy: Qt.TabFocus
                            implicitWidth: choiceRow.implicitWidth
                            implicitHeight: 28
                            Accessible.name: modelData.title
                            onClicked: modelData.title === "New Event" ? toolbar.root.chooseNewEvent()
                                                                       : toolbar.root.chooseNewReminder()
                            // The popover keeps Tab among its own items: the other choice.
                            function moveToOther() { choice.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason) }
                            Keys.onLeftPressed: choice.moveToOther()
                            Keys.onRightPressed: choice.moveToOther()
                            Keys.onTabPressed: choice.moveToOther()
                            Keys.onBacktabPressed: choice.moveToOther()
                            contentItem: Row {
                                id: choiceRow
                                spacing: 6
                                Symbol {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 16; height: 16
                                    name: choice.modelData.symbol
                                    color: toolbar.primary
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: choice.modelData.title
                                    font.pixelSize: Metrics.body
                                    color: toolbar.primary
                                }
                            }
                            background: Rectangle {
                                objectName: "focusRing"
                                x: -6
                                y: -2
                                width: choice.width + 12
                                height: choice.height + 4
                                radius: 6
                                color: "transparent"
                                border.width: 2
                                border.color: choice.palette.highlight
                                visible: choice.activeFocus
                            }
                        }
                    }
                }
            }
        }

        SegmentedControl {
            id: surfacePicker
            objectName: "surfacePicker"
            label: "Calendar view"
            flat: true
            tint: toolbar.primary
            ground: toolbar.theme.controlBackground
            segmentPrefix: "surface-"
            choices: toolbar.choicesOf(toolbar.root.surfaces)
            selectedIndex: surfacePicker.choices.findIndex(choice => choice.value === toolbar.root.surfaceName)
            onPicked: value => toolbar.root.surfaceName = value
        }

        DateNavigationControls {
            objectName: "dateNavigation"
            isGregorianMousePressed: toolbar.root.isGregorianMousePressed
            isGregorianPressed: toolbar.root.isGregorianPressed
            showGregorianButton: toolbar.root.settings.showGregorianButton
            primary: toolbar.primary
            controlBackground: toolbar.theme.controlBackground
            gridLine: toolbar.theme.gridLine
            onGregorianPress: pressed => toolbar.root.isGregorianMousePressed = pressed
            onPrevious: toolbar.root.navigate(-1)
            onToday: toolbar.root.goToToday()
            onNext: toolbar.root.navigate(1)
        }

        ToolbarButton {
            objectName: "appearanceButton"
            symbol: toolbar.root.appearanceSymbol
            tooltip: toolbar.root.appearanceTooltip
            tint: toolbar.primary
            Accessible.name: "Calendar appearance"
            onClicked: toolbar.root.cycleAppearance()
        }
        ToolbarButton {
            objectName: "searchButton"
            symbol: "magnifyingglass"
            tooltip: "Search calendar events"
            tint: toolbar.primary
            onClicked: toolbar.root.showSearch()
        }
    }

    // A popover under its toolbar button. Modal without a dim, so the press that dismisses it
    // goes no further: a press on its own button closes it rather than closing and reopening
    // it, and nothing under it is clicked. It takes the keyboard, for Escape.
    component ToolbarPopover: Popup {
        y: parent.height + 6
        x: parent.width / 2 - width / 2
        modal: true
        dim: false
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    }

    // New and Find while a popover has the keyboard: the window's own shortcuts wait behind
    // an open popover.
    component PopoverCommands: Item {
        id: commands
        required property BrisvaneRootModel root
        required property bool active

        Shortcut {
            sequence: "Ctrl+N"
            enabled: commands.active
            onActivated: commands.root.toggleCreationChoices()
        }
        Shortcut {
            sequence: "Ctrl+F"
            enabled: commands.active
            onActivated: commands.root.showSearch()
        }
    }
}
