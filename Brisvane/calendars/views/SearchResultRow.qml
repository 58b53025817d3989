import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// One found occurrence: its calendar's colour bar, title, day line and calendar line, and a
// lock for a calendar that does not allow changes. The whole row is the button.
AbstractButton {
    id: row
    required property int index
    required property string occurrenceId
    required property string title
    required property string dateLine
    required property string calendarLine
    required property color barColor
    required property bool isEditable
    required property color textColor
    required property color secondaryColor
    property bool isHighlighted: false

    objectName: "result-" + occurrenceId
    padding: 9
    hoverEnabled: true

    background: Rectangle {
        radius: 8
        color: row.isHighlighted ? Qt.rgba(row.textColor.r, row.textColor.g, row.textColor.b, 0.12)
             : row.hovered ? Qt.rgba(row.textColor.r, row.textColor.g, row.textColor.b, 0.06) : "transparent"
    }

    contentItem: RowLayout {
        spacing: 9
        Rectangle {
            Layout.fillHeight: true
            implicitWidth: 4
            radius: 2
            color: row.barColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 3
            Text {
                textFormat: Text.PlainText
                objectName: "title"
                Layout.fillWidth: true
                text: row.title
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: Metrics.callout
                font.weight: Metrics.strong
                color: row.textColor
            }
            Text {
                textFormat: Text.PlainText
                objectName: "dateLine"
                Layout.fillWidth: true
                text: row.dateLine
                wrapMode: Text.Wrap
                font.pixelSize: Metrics.caption
                color: row.textColor
            }
            Text {
                textFormat: Text.PlainText
                objectName: "calendarLine"
                Layout.fillWidth: true
                text: row.calendarLine
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: Metrics.caption
                color: row.secondaryColor
            }
        }
        LockGlyph {
            objectName: "lock"
            Layout.alignment: Qt.AlignTop
            visible: !row.isEditable
            color: row.secondaryColor
            Accessible.role: Accessible.Graphic
            Accessible.name: "Read-only calendar"
        }
    }
}
