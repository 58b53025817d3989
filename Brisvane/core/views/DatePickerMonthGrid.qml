import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The month of a date picker: its title between previous and next, the weekday initials and
// six weeks of days. Arrows move the selection, Page Up and Down the month, Return chooses.
FocusScope {
    id: grid
    required property DatePickerModel picker
    signal closeRequested()

    readonly property int cellWidth: 32
    readonly property int cellHeight: 28

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Keys.onLeftPressed: grid.picker.moveSelection(-1)
    Keys.onRightPressed: grid.picker.moveSelection(1)
    Keys.onUpPressed: grid.picker.moveSelection(-7)
    Keys.onDownPressed: grid.picker.moveSelection(7)
    Keys.onReturnPressed: grid.picker.chooseSelected()
    Keys.onEnterPressed: grid.picker.chooseSelected()
    Keys.onEscapePressed: grid.closeRequested()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_PageUp)
            grid.picker.showPreviousMonth()
        else if (event.key === Qt.Key_PageDown)
            grid.picker.showNextMonth()
        else
            return
        event.accepted = true
    }

    ColumnLayout {
        id: column
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: "datePickerPrevious"
                text: "‹"
                focusPolicy: Qt.NoFocus
                enabled: grid.picker.canShowPreviousMonth
                Accessible.name: qsTr("Previous month")
                onClicked: grid.picker.showPreviousMonth()
            }
            Label {
                objectName: "datePickerTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: grid.picker.title
                font.pixelSize: Metrics.body
                font.weight: Metrics.strong
            }
            ToolButton {
                objectName: "datePickerNext"
                text: "›"
                focusPolicy: Qt.NoFocus
                enabled: grid.picker.canShowNextMonth
                Accessible.name: qsTr("Next month")
                onClicked: grid.picker.showNextMonth()
            }
        }

        Row {
            width: 7 * grid.cellWidth
            Repeater {
                model: grid.picker.weekdayInitials
                Label {
                    id: initial
                    required property string modelData
                    width: parent ? parent.width / 7 : 0
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: initial.modelData
                    font.pixelSize: Metrics.caption
                }
            }
        }

        Item {
            implicitWidth: 7 * grid.cellWidth
            implicitHeight: 6 * grid.cellHeight

            Grid {
                id: days
                anchors.fill: parent
                columns: 7
                Repeater {
                    model: grid.picker.days
                    Rectangle {
                        id: cell
                        required property string day
                        required property string number
                        required property bool inMonth
                        required property bool today
                        required property bool selected
                        required property bool allowed

                        objectName: "datePickerDay " + cell.day
                        // Days leave the grid before they go: their parent is then none.
                        width: parent ? parent.width / 7 : 0
                        height: parent ? parent.height / 6 : 0
                        radius: 6
                        color: cell.selected ? cell.palette.highlight : "transparent"
                        border.width: cell.today && !cell.selected ? 1 : 0
                        border.color: cell.palette.highlight
                        Accessible.role: Accessible.Button
                        Accessible.name: cell.day

                        Text {
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: cell.number
                            font.pixelSize: Metrics.body
                            font.weight: cell.today ? Metrics.strong : Font.Normal
                            color: cell.selected ? cell.palette.highlightedText : cell.palette.windowText
                            // Days of the months around stay readable; days out of bounds are faint.
                            opacity: !cell.allowed ? 0.3 : cell.inMonth ? 1 : 0.6
                        }
                    }
                }
            }

            // One area for the whole grid, so no day reaches out of its delegate.
            MouseArea {
                anchors.fill: parent
                onClicked: mouse => grid.picker.chooseAt(Math.floor(mouse.y / grid.cellHeight) * 7
                                                         + Math.floor(mouse.x / grid.cellWidth))
            }
        }
    }
}
