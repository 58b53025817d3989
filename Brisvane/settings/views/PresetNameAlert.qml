import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The alert that names a new sky preset. Either button ends it and empties the name, so the
// next one opens with an empty field.
Item {
    id: alert
    objectName: "presetNameAlert"
    required property BrisvaneBackgroundModel backgroundModel
    property bool isNamingPreset: false
    property string presetName: ""

    readonly property SkyTabModel sky: SkyTabModel {
        backgroundModel: alert.backgroundModel
    }

    onIsNamingPresetChanged: alert.isNamingPreset ? dialog.open() : dialog.close()

    Dialog {
        id: dialog
        objectName: "presetNameDialog"
        title: "Save background preset"
        modal: true
        anchors.centerIn: Overlay.overlay
        closePolicy: Popup.CloseOnEscape
        onClosed: alert.isNamingPreset = false

        ColumnLayout {
            spacing: 10
            Label {
                text: "Save current colors and gradient positions."
                textFormat: Text.PlainText
            }
            TextField {
                id: nameField
                objectName: "presetNameField"
                Layout.fillWidth: true
                placeholderText: "Preset name"
                text: alert.presetName
                onTextEdited: alert.presetName = text
            }
        }

        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                objectName: "cancelPresetName"
                text: "Cancel"
                onClicked: dialog.reject()
            }
            Button {
                objectName: "savePresetName"
                text: "Save"
                highlighted: true
                onClicked: dialog.accept()
            }
        }
        onAccepted: {
            alert.sky.saveCurrentPreset(alert.presetName)
            alert.presetName = ""
        }
        onRejected: alert.presetName = ""

        PopupKeyboard {
            popup: dialog
            start: nameField
        }
    }
}
