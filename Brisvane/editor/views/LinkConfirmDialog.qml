import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// Asks before a link whose scheme is not a web or mail one is handed on, showing the whole
// address. Escape, "Cancel" and a click outside all decline.
Dialog {
    id: dialog
    required property EventLinksModel links
    required property ThemeColors theme

    objectName: "linkConfirmDialog"
    title: qsTr("Open this link?")
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 32 : 420)

    onAccepted: dialog.links.confirm()
    onRejected: dialog.links.declineConfirmation()

    background: Rectangle {
        radius: 12
        color: dialog.theme.background
        border.color: dialog.theme.gridLine
    }

    Connections {
        target: dialog.links
        function onConfirmationRequested() { dialog.open() }
        // Declined elsewhere (the card was put away): the question goes too.
        function onConfirmationChanged() {
            if (!dialog.links.confirming)
                dialog.close()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        Label {
            objectName: "linkConfirmQuestion"
            Layout.fillWidth: true
            text: dialog.links.confirmationQuestion
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Metrics.body
            color: dialog.theme.primary
        }
        TextEdit {
            objectName: "linkConfirmAddress"
            Layout.fillWidth: true
            text: dialog.links.confirmationAddress
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.WrapAnywhere
            readOnly: true
            selectByMouse: true
            font.family: "monospace"
            font.pixelSize: Metrics.callout
            color: dialog.theme.primary
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "linkConfirmOpen"
            text: qsTr("Open")
            DialogButtonBox.buttonRole: Dialog.AcceptRole
        }
        Button {
            id: cancelButton
            objectName: "linkConfirmCancel"
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: Dialog.RejectRole
        }
    }

    PopupKeyboard {
        popup: dialog
        start: cancelButton
    }
}
