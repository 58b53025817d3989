import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// Until the event editor arrives: the draft's name and time, its error, and Cancel.
ColumnLayout {
    id: editor
    required property CreationFlow creation
    property color primary: "black"

    spacing: 10

    Text {
        textFormat: Text.PlainText
        objectName: "eventDraftTitle"
        Layout.fillWidth: true
        text: editor.creation.eventTitle
        font.pixelSize: Metrics.title2
        font.bold: true
        elide: Text.ElideRight
        color: editor.primary
    }
    Text {
        textFormat: Text.PlainText
        objectName: "eventDraftTime"
        Layout.fillWidth: true
        text: editor.creation.eventTimeText
        font.pixelSize: Metrics.body
        wrapMode: Text.WordWrap
        color: editor.primary
        opacity: 0.7
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: "The event editor will be shown here."
        font.pixelSize: Metrics.callout
        color: editor.primary
        opacity: 0.5
    }
    Text {
        textFormat: Text.PlainText
        objectName: "eventDraftError"
        Layout.fillWidth: true
        visible: editor.creation.hasAddEventError
        text: editor.creation.addEventError
        wrapMode: Text.WordWrap
        font.pixelSize: Metrics.callout
        color: "#d70015"
    }
    Button {
        objectName: "eventDraftCancel"
        Layout.alignment: Qt.AlignRight
        text: "Cancel"
        onClicked: editor.creation.dismissAddEvent()
    }
}
