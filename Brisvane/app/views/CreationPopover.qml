import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The popover of a new event or reminder, or of an opened event: the kind switcher (not for
// an opened event) over the editor of the draft. Closing it any way drops the draft.
Popup {
    id: popover
    required property CreationFlow creation
    required property RootViewBindings bindings
    required property ThemeColors theme

    objectName: "creationPopover"
    anchors.centerIn: Overlay.overlay
    width: 470
    padding: 0
    // Modal without a dim: the press that dismisses it goes no further. It takes the keyboard,
    // for Escape.
    modal: true
    dim: false
    focus: true
    // The event card takes Escape itself, after its location field has had it.
    closePolicy: creation.editor === CreationFlow.Event ? Popup.CloseOnPressOutside
                                                        : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    visible: creation.isPresented
    onClosed: if (creation.isPresented) creation.dismissAddEvent()

    // Opaque for every editor: the event card's own outline stands inside, with room around
    // it, and nothing behind the popover shows through that room.
    background: Rectangle {
        objectName: "creationPopoverGround"
        color: popover.theme.background
        radius: 20
        border.color: popover.theme.gridLine
        border.width: 0.5
    }

    contentItem: ColumnLayout {
        spacing: 0

        // The kind switcher, the settings window's segmented picker: its chosen side stands out,
        // and Tab reaches it with the ring.
        Item {
            id: kindArea
            visible: popover.creation.showsKindSwitcher
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 16
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: kindSwitcher.implicitWidth
            implicitHeight: kindSwitcher.implicitHeight

            SegmentedControl {
                id: kindSwitcher
                objectName: "kindSwitcher"
                anchors.fill: parent
                label: "New item"
                choices: [{title: "Event", value: "Event"}, {title: "Reminder", value: "Reminder"}]
                selectedIndex: kindSwitcher.choices.findIndex(choice => choice.value === popover.creation.creationKind)
                onPicked: value => popover.creation.creationKind = value
            }
            KeyboardFocusRing {
                scope: kindArea
            }
        }

        // The event card, once made, stays for the next event: opening one then only hands it
        // the new draft, which starts the card's own state over.
        Loader {
            id: eventLoader
            objectName: "eventEditorLoader"
            readonly property bool shown: popover.creation.editor === CreationFlow.Event
            Layout.fillWidth: true
            active: false
            visible: eventLoader.shown
            focus: eventLoader.shown
            sourceComponent: eventEditor
            onShownChanged: if (eventLoader.shown) eventLoader.active = true
        }
        Loader {
            Layout.fillWidth: true
            focus: !eventLoader.shown
            sourceComponent: popover.creation.editor === CreationFlow.Reminder ? reminderEditor : null
        }
    }

    Component {
        id: eventEditor
        EventEditorCard {
            theme: popover.theme
            focus: true
            card: EventEditorModel {
                id: eventModel
                Component.onCompleted: popover.bindings.eventEditor = eventModel
            }
        }
    }
    Component {
        id: reminderEditor
        ReminderEditorView {
            editor: ReminderEditorModel {
                id: reminderModel
                Component.onCompleted: popover.bindings.reminderEditor = reminderModel
            }
        }
    }
}
