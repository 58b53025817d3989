import QtQuick
import QtQuick.Layouts
import Brisvane

// A read-only row of the advanced section: a dimmed caption over a selectable value, both
// shown as they are.
ColumnLayout {
    id: row
    required property string label
    required property string value
    required property ThemeColors theme

    spacing: 3

    Text {
        objectName: "summaryLabel"
        text: row.label
        textFormat: Text.PlainText
        font.pixelSize: Metrics.caption
        color: row.theme.primary
        opacity: 0.7
    }
    TextEdit {
        objectName: "summaryValue"
        Layout.fillWidth: true
        text: row.value
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        font.pixelSize: Metrics.callout
        color: row.theme.primary
    }
}
