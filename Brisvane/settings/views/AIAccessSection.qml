import QtQuick
import QtQuick.Controls
import Brisvane

// The account's shared OpenRouter key and the Calendar AI switch, for a settings form. No
// window shows it yet. Everything comes from the account store.
SettingsSection {
    id: section
    required property CalendarIdentityStore store

    readonly property AIAccessModel accessModel: AIAccessModel {
        store: section.store
    }

    objectName: "aiAccessSection"
    title: "OpenRouter"

    Text {
        objectName: "aiSignInCaption"
        visible: section.accessModel.shown === "signIn"
        width: parent.width
        wrapMode: Text.WordWrap
        text: "Sign in to use your shared Quorlen OpenRouter key with Brisvane."
        textFormat: Text.PlainText
        font.pixelSize: Metrics.caption
        color: section.palette.placeholderText
    }
    Button {
        objectName: "aiLoadButton"
        visible: section.accessModel.shown === "load"
        enabled: !section.accessModel.aiBusy
        text: "Load OpenRouter settings"
        onClicked: section.accessModel.load()
    }
    Text {
        objectName: "aiKeyStatus"
        visible: section.accessModel.shown === "controls"
        text: section.accessModel.keyStatus
        textFormat: Text.PlainText
        font.pixelSize: Metrics.body
        color: section.palette.windowText
    }
    // Shows the stored value: a turn asks the store, and the switch moves once it accepts.
    Switch {
        id: aiSwitch
        objectName: "aiSwitch"
        visible: section.accessModel.shown === "controls"
        enabled: section.accessModel.switchEnabled
        text: "Calendar AI"
        checked: section.accessModel.aiEnabled
        onToggled: {
            const wanted = aiSwitch.checked
            aiSwitch.checked = Qt.binding(() => section.accessModel.aiEnabled)
            section.accessModel.setAIEnabled(wanted)
        }
    }
    Text {
        objectName: "aiSwitchCaption"
        visible: section.accessModel.shown === "controls"
        width: parent.width
        wrapMode: Text.WordWrap
        text: "This switch only changes Brisvane. Manage shared keys in your Quorlen account."
        textFormat: Text.PlainText
        font.pixelSize: Metrics.caption
        color: section.palette.placeholderText
    }
    BusyIndicator {
        objectName: "aiProgress"
        visible: section.store !== null && section.accessModel.shown !== "signIn" && section.accessModel.aiBusy
        running: visible
        width: 20
        height: 20
    }
    Text {
        objectName: "aiError"
        visible: section.accessModel.shown !== "signIn" && section.accessModel.errorText.length > 0
        width: parent.width
        wrapMode: Text.WordWrap
        text: section.accessModel.errorText
        textFormat: Text.PlainText
        font.pixelSize: Metrics.body
        color: "orange"
    }
}
