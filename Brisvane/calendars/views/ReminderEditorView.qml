import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The form of a new reminder: title, list, due date with an optional time and alert,
// priority and notes. Escape cancels; Return saves while "Save Reminder" is enabled.
FocusScope {
    id: root
    required property ReminderEditorModel editor

    implicitWidth: 380
    implicitHeight: column.implicitHeight + 32
    Layout.minimumWidth: 330
    Layout.preferredWidth: 380
    Layout.maximumWidth: 440
    focus: true

    Keys.onEscapePressed: editor.cancel()
    Keys.onReturnPressed: editor.save()
    Keys.onEnterPressed: editor.save()

    Component.onCompleted: titleField.forceActiveFocus()

    FontMetrics { id: fontMetrics; font: notes.font }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        TextField {
            id: titleField
            objectName: "mac-reminder-title"
            Layout.fillWidth: true
            placeholderText: qsTr("Reminder title")
            font.pixelSize: Metrics.title3
            font.weight: Metrics.strong
            text: root.editor.title
            onTextEdited: root.editor.title = text
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 12
            rowSpacing: 8

            Label { text: qsTr("List") }
            ComboBox {
                id: listBox
                objectName: "mac-reminder-list"
                Layout.fillWidth: true
                model: root.editor.listRows
                textRole: "title"
                valueRole: "identifier"
                currentIndex: root.editor.listIndex
                // List titles come from the store: the stock delegate would read them as markup.
                delegate: ItemDelegate {
                    id: listOption
                    required property int index
                    required property var modelData
                    width: ListView.view ? ListView.view.width : 0
                    highlighted: ListView.isCurrentItem
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: listOption.modelData.title
                        elide: Text.ElideRight
                        font: listOption.font
                        color: listOption.highlighted ? listOption.palette.highlightedText : listOption.palette.text
                    }
                }
                onActivated: index => {
                    root.editor.chooseList(index)
                    currentIndex = Qt.binding(() => root.editor.listIndex)
                }
            }

            Label { text: qsTr("Due date") }
            Switch {
                id: hasDate
                objectName: "mac-reminder-has-date"
                checked: root.editor.hasDueDate
                onToggled: {
                    root.editor.hasDueDate = checked
                    checked = Qt.binding(() => root.editor.hasDueDate)
                }
            }

            Label { visible: root.editor.hasDueDate; text: qsTr("Date") }
            DatePicker {
                id: dueDate
                objectName: "mac-reminder-date"
                visible: root.editor.hasDueDate
                day: root.editor.dueDateText
                timeZone: root.editor.timeZone
                onChosen: day => root.editor.dueDateText = day
            }

            Label { visible: root.editor.hasDueDate; text: qsTr("Time") }
            Switch {
                id: hasTime
                objectName: "mac-reminder-has-time"
                visible: root.editor.hasDueDate
                checked: root.editor.hasTime
                onToggled: {
                    root.editor.hasTime = checked
                    checked = Qt.binding(() => root.editor.hasTime)
                }
            }

            Label { visible: root.editor.hasDueDate && root.editor.hasTime; text: qsTr("Time") }
            DateField {
                id: dueTime
                objectName: "mac-reminder-time"
                visible: root.editor.hasDueDate && root.editor.hasTime
                implicitWidth: 64
                text: root.editor.dueTimeText
                onCommitted: value => root.editor.dueTimeText = value
            }

            Label { visible: root.editor.hasDueDate && root.editor.hasTime; text: qsTr("Alert") }
            ComboBox {
                id: alertBox
                objectName: "mac-reminder-alert"
                Layout.fillWidth: true
                visible: root.editor.hasDueDate && root.editor.hasTime
                model: root.editor.alertLabels
                currentIndex: root.editor.alertIndex
                onActivated: index => {
                    root.editor.alertIndex = index
                    currentIndex = Qt.binding(() => root.editor.alertIndex)
                }
            }

            Label { text: qsTr("Priority") }
            ComboBox {
                id: priorityBox
                objectName: "mac-reminder-priority"
                Layout.fillWidth: true
                model: root.editor.priorityTitles
                currentIndex: root.editor.priorityIndex
                onActivated: index => {
                    root.editor.priorityIndex = index
                    currentIndex = Qt.binding(() => root.editor.priorityIndex)
                }
            }

            Label { Layout.alignment: Qt.AlignTop; text: qsTr("Notes") }
            ScrollView {
                Layout.fillWidth: true
                // Grows from three lines to six, then scrolls.
                Layout.preferredHeight: Math.min(Math.max(notes.contentHeight, 3 * fontMetrics.lineSpacing),
                                                 6 * fontMetrics.lineSpacing) + notes.topPadding + notes.bottomPadding
                TextArea {
                    id: notes
                    objectName: "mac-reminder-notes"
                    // The ring goes round the frame, which stays put while the text scrolls.
                    property Item focusRingArea: notes.background
                    wrapMode: TextEdit.Wrap
                    text: root.editor.notes
                    onTextChanged: if (text !== root.editor.notes) root.editor.notes = text
                    // Tab goes on to the next control, as from every other one.
                    Keys.onTabPressed: notes.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onBacktabPressed: notes.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                    // Framed like the other fields; the frame stays put while the text scrolls.
                    background: Rectangle {
                        objectName: "reminderNotesFrame"
                        radius: 4
                        color: notes.palette.base
                        border.width: notes.activeFocus ? 2 : 1
                        border.color: notes.activeFocus ? notes.palette.highlight : notes.palette.mid
                    }
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            objectName: "mac-reminder-error"
            Layout.fillWidth: true
            visible: root.editor.hasError
            text: root.editor.errorMessage
            wrapMode: Text.WordWrap
            font.pixelSize: Metrics.callout
            color: "#ff3b30"
        }

        RowLayout {
            Layout.fillWidth: true
            Button {
                id: cancelButton
                objectName: "cancelButton"
                text: qsTr("Cancel")
                onClicked: root.editor.cancel()
            }
            Item { Layout.fillWidth: true }
            Button {
                id: saveButton
                objectName: "mac-reminder-save"
                text: qsTr("Save Reminder")
                highlighted: true
                enabled: root.editor.canSave
                onClicked: root.editor.save()
            }
        }
    }

    // The link tone stands 3:1 off the window in light and dark.
    KeyboardFocusRing {
        scope: root
    }
}
