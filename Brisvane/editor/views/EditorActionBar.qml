import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// Cancel or Close, Delete and the save button, pinned under the card's scrolling sections.
Rectangle {
    id: bar
    required property EventEditorModel card
    required property ThemeColors theme
    required property color destructive

    color: bar.theme.background
    implicitHeight: row.implicitHeight + 32

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16

        Button {
            id: dismissButton
            objectName: "dismissButton"
            text: bar.card.dismissLabel
            flat: true
            font.pixelSize: Metrics.body
            font.weight: Metrics.strong
            onClicked: bar.card.cancel()
        }
        Button {
            id: deleteButton
            objectName: "deleteButton"
            visible: bar.card.showsDelete
            text: "Delete"
            flat: true
            font.pixelSize: Metrics.body
            font.weight: Metrics.strong
            palette.buttonText: bar.destructive
            onClicked: bar.card.confirmingDelete = true
        }
        Item { Layout.fillWidth: true }
        Button {
            id: saveButton
            objectName: "saveButton"
            visible: bar.card.showsSave
            enabled: bar.card.canSave
            highlighted: true
            text: bar.card.saveLabel
            font.pixelSize: Metrics.body
            font.weight: Metrics.strong
            onClicked: bar.card.save()
        }
    }
}
