import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// "Delete event?": one destructive button per scope the event offers, then Cancel. A sheet
// over the card: framed, with the window dimmed behind it.
Dialog {
    id: dialog
    required property EventEditorModel card
    required property ThemeColors theme
    required property color destructive

    objectName: "deleteEventDialog"
    title: "Delete event?"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 360
    visible: dialog.card.confirmingDelete
    closePolicy: Popup.CloseOnEscape
    onClosed: dialog.card.confirmingDelete = false

    // The style's own shade and edge are barely there, on the card's own colour.
    Overlay.modal: Rectangle {
        objectName: "sheetScrim"
        color: Qt.rgba(0, 0, 0, 0.45)
    }
    padding: 16
    // The title on the sheet's own ground, so the frame shows round the whole sheet.
    header: Label {
        text: dialog.title
        textFormat: Text.PlainText
        elide: Label.ElideRight
        font.bold: true
        leftPadding: 16
        rightPadding: 16
        topPadding: 16
    }
    background: Rectangle {
        objectName: "deleteQuestionFrame"
        radius: 12
        color: dialog.theme.background
        border.width: 1
        border.color: Qt.rgba(dialog.theme.primary.r, dialog.theme.primary.g, dialog.theme.primary.b, 0.55)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 14
        Label {
            objectName: "deleteMessage"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: dialog.card.deleteMessage
            wrapMode: Text.WordWrap
        }
        // At most two: this event, and for a repeating one this and future events.
        Button {
            objectName: "deleteChoice-0"
            Layout.fillWidth: true
            text: dialog.card.deleteChoices.length > 0 ? dialog.card.deleteChoices[0] : ""
            palette.buttonText: dialog.destructive
            onClicked: dialog.card.confirmDelete(0)
        }
        Button {
            objectName: "deleteChoice-1"
            Layout.fillWidth: true
            visible: dialog.card.deleteChoices.length > 1
            text: visible ? dialog.card.deleteChoices[1] : ""
            palette.buttonText: dialog.destructive
            onClicked: dialog.card.confirmDelete(1)
        }
        Button {
            id: cancelButton
            objectName: "deleteCancel"
            Layout.fillWidth: true
            text: "Cancel"
            onClicked: dialog.card.confirmingDelete = false
        }
    }

    PopupKeyboard {
        popup: dialog
        start: cancelButton
    }
}
