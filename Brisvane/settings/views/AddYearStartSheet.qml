import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The sheet that adds a year start point; its host resets the form at each presentation, so
// a cancelled draft never comes back. "Add" waits until the draft is one the year count accepts, and
// says in one line what is missing.
Pane {
    id: sheet
    objectName: "addYearStartSheet"
    required property YearCountModel yearCountModel
    // "Cancel", or "Add" once the era is in: the settings view closes the sheet.
    signal dismiss()
    // Where the keyboard starts at each presentation.
    readonly property Item firstField: nameField

    readonly property YearStartForm form: YearStartForm {
        yearCountModel: sheet.yearCountModel
    }

    implicitWidth: 440
    implicitHeight: 500
    padding: 20

    function add() {
        if (sheet.form.add())
            sheet.dismiss()
    }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: sheet.visible && sheet.form.canAdd
        onActivated: sheet.add()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            Label {
                text: "Add year start point"
                textFormat: Text.PlainText
                font.pixelSize: Metrics.title2
                font.bold: true
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "cancelYearStart"
                text: "Cancel"
                flat: true
                onClicked: sheet.dismiss()
            }
        }

        GridLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            columns: 2
            columnSpacing: 12
            rowSpacing: 10

            Label { text: "Name" }
            TextField {
                id: nameField
                objectName: "yearStartName"
                Layout.fillWidth: true
                background: FieldBackground {}
                text: sheet.form.label
                onTextEdited: sheet.form.label = text
            }

            Label { text: "Start date" }
            // The three share the column: at their natural widths they ran past the sheet.
            RowLayout {
                Layout.fillWidth: true
                // Year, month and day apart, so a date the count refuses can be typed and named.
                SpinBox {
                    objectName: "yearStartYear"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 100
                    Accessible.name: "Year"
                    editable: true
                    from: -99999
                    to: 99999
                    value: sheet.form.year
                    textFromValue: (value) => String(value)
                    valueFromText: (text) => parseInt(text, 10)
                    onValueModified: sheet.form.year = value
                }
                SpinBox {
                    objectName: "yearStartMonth"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 70
                    Accessible.name: "Month"
                    editable: true
                    from: 1
                    to: 12
                    value: sheet.form.month
                    onValueModified: sheet.form.month = value
                }
                SpinBox {
                    objectName: "yearStartDay"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 70
                    Accessible.name: "Day"
                    editable: true
                    from: 1
                    to: 31
                    value: sheet.form.day
                    onValueModified: sheet.form.day = value
                }
            }

            Label { text: "Rollover" }
            ComboBox {
                objectName: "yearStartRollover"
                Layout.fillWidth: true
                model: sheet.form.rolloverTitles
                currentIndex: sheet.form.rolloverIndex
                onActivated: (index) => sheet.form.rolloverIndex = index
            }

            Item { implicitWidth: 1 }
            Switch {
                objectName: "yearStartAtOne"
                text: "Start at Year 1"
                checked: sheet.form.startsAtOne
                onToggled: sheet.form.startsAtOne = checked
            }

            Label {
                text: "Explanation"
                Layout.alignment: Qt.AlignTop
            }
            ScrollView {
                objectName: "yearStartExplanationField"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 60
                padding: 1
                background: FieldBackground {}
                TextArea {
                    id: explanation
                    objectName: "yearStartExplanation"
                    // Tab goes on to the next control, not into the text.
                    Keys.onTabPressed: explanation.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onBacktabPressed: explanation.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                    wrapMode: TextEdit.Wrap
                    text: sheet.form.explanation
                    onTextChanged: sheet.form.explanation = text
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Label {
                objectName: "yearStartHint"
                Layout.fillWidth: true
                text: sheet.form.hint
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                opacity: 0.7
            }
            Button {
                objectName: "addYearStart"
                text: "Add"
                highlighted: true
                enabled: sheet.form.canAdd
                onClicked: sheet.add()
            }
        }
    }

    KeyboardFocusRing {
        scope: sheet.contentItem
    }
}
