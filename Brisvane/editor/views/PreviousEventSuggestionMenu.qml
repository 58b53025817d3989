import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// Earlier events whose titles match the one being typed; a click or Return uses one. Rows take
// their colours from the palette, which follows the calendar theme.
ColumnLayout {
    id: menu
    required property EventEditorModel card

    objectName: "previousEventMenu"
    spacing: 0
    Accessible.role: Accessible.List
    Accessible.name: "Previous event suggestions"

    Label {
        textFormat: Text.PlainText
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        text: "Previous events · last 4 years"
        font.pixelSize: Metrics.caption
        opacity: 0.7
    }

    // Its own column: a layout does not survive its repeater's rows going away mid-arrange.
    Column {
        id: rowsColumn
        Layout.fillWidth: true
        visible: rowsColumnRepeater.count > 0
        spacing: 0
        Repeater {
            id: rowsColumnRepeater
            model: menu.card.suggestionRows
            // Clicks are wired here, where the card is in scope.
            onItemAdded: (index, item) => item.clicked.connect(() => menu.card.useSuggestion(index))
            delegate: AbstractButton {
                id: row
                required property int index
                required property var modelData
                objectName: "previousEvent-" + row.index
                width: parent ? parent.width : 0
                focusPolicy: Qt.NoFocus
                hoverEnabled: false
                Accessible.name: row.modelData.accessibleName
                padding: 0
                background: Rectangle {
                    color: row.modelData.highlighted
                           ? Qt.rgba(row.palette.highlight.r, row.palette.highlight.g, row.palette.highlight.b, 0.15)
                           : "transparent"
                }
                contentItem: ColumnLayout {
                    spacing: 3
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        Layout.leftMargin: 14
                        Layout.rightMargin: 14
                        Layout.topMargin: 8
                        text: row.modelData.title
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: Metrics.body
                        font.weight: Metrics.strong
                        color: row.palette.windowText
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        Layout.leftMargin: 14
                        Layout.rightMargin: 14
                        Layout.bottomMargin: 8
                        text: row.modelData.detail
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: Metrics.caption
                        color: row.palette.windowText
                        opacity: 0.7
                    }
                }
            }
        }
    }
}
