import QtQuick
import QtQuick.Controls
import Brisvane

// "Calendar access": the text of a failed access request, shown until it is acknowledged.
Dialog {
    id: alert
    required property BrisvaneRootModel root

    objectName: "calendarAccessAlert"
    title: "Calendar access"
    modal: true
    anchors.centerIn: Overlay.overlay
    width: 400
    visible: root.calendarErrorShown
    closePolicy: Popup.CloseOnEscape
    onClosed: if (root.calendarErrorShown) root.dismissCalendarError()

    Label {
        textFormat: Text.PlainText
        objectName: "calendarAccessMessage"
        text: alert.root.calendarErrorText
        wrapMode: Text.WordWrap
        width: alert.availableWidth
    }
    footer: DialogButtonBox {
        Button {
            id: okButton
            objectName: "calendarAccessOK"
            text: "OK"
            DialogButtonBox.buttonRole: Dialog.AcceptRole
        }
    }
    onAccepted: root.dismissCalendarError()

    PopupKeyboard {
        popup: alert
        start: okButton
    }
}
