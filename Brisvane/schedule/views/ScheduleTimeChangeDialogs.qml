import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The question before a repeating event's new time is saved, and the alert when a time
// change fails.
Item {
    id: dialogs
    required property ScheduleSurface surface

    Connections {
        target: dialogs.surface
        function onStateChanged() {
            if (dialogs.surface.showingTimeChangeScope && !scopeDialog.visible)
                scopeDialog.open()
            else if (!dialogs.surface.showingTimeChangeScope && scopeDialog.visible)
                scopeDialog.close()
        }
        function onTimeChangeChanged() {
            if (dialogs.surface.hasTimeChangeError && !errorDialog.visible)
                errorDialog.open()
            else if (!dialogs.surface.hasTimeChangeError && errorDialog.visible)
                errorDialog.close()
        }
    }

    Dialog {
        id: scopeDialog
        objectName: "timeChangeScopeDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: "Change repeating event?"
        closePolicy: Popup.CloseOnEscape
        // Closed without a choice: the same as "Cancel".
        onClosed: if (dialogs.surface.showingTimeChangeScope) dialogs.surface.cancelTimeChangeScope()

        ColumnLayout {
            spacing: 12
            Label {
                textFormat: Text.PlainText
                objectName: "timeChangeScopeMessage"
                Layout.maximumWidth: 320
                wrapMode: Text.Wrap
                text: "Apply the new time to this occurrence, or this and later occurrences. Earlier occurrences will stay unchanged."
            }
            Button {
                objectName: "changeThisEventOnly"
                Layout.fillWidth: true
                text: "Change this event only"
                onClicked: dialogs.surface.changeThisEventOnly()
            }
            Button {
                objectName: "changeThisAndFutureEvents"
                Layout.fillWidth: true
                text: "Change this and future events"
                onClicked: dialogs.surface.changeThisAndFutureEvents()
            }
            Button {
                id: cancelTimeChange
                objectName: "cancelTimeChange"
                Layout.fillWidth: true
                text: "Cancel"
                onClicked: dialogs.surface.cancelTimeChangeScope()
            }
        }
        PopupKeyboard {
            popup: scopeDialog
            start: cancelTimeChange
        }
    }

    Dialog {
        id: errorDialog
        objectName: "timeChangeErrorDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: "Couldn't change event"
        closePolicy: Popup.CloseOnEscape
        onClosed: dialogs.surface.dismissTimeChangeError()

        ColumnLayout {
            spacing: 12
            Label {
                objectName: "timeChangeErrorMessage"
                Layout.maximumWidth: 320
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: dialogs.surface.timeChangeError
            }
            Button {
                id: errorOK
                objectName: "timeChangeErrorOK"
                Layout.alignment: Qt.AlignRight
                text: "OK"
                onClicked: dialogs.surface.dismissTimeChangeError()
            }
        }
        PopupKeyboard {
            popup: errorDialog
            start: errorOK
        }
    }
}
