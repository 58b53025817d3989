import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Brisvane

// The calendar details sheet: name and colour to edit, the other properties to read.
// Escape cancels; Return saves while Save is enabled.
FocusScope {
    id: sheet
    required property CalendarEditorModel editor
    property bool dark: false

    readonly property color secondaryColor: Qt.rgba(theme.primary.r, theme.primary.g, theme.primary.b, 0.55)

    width: 420
    implicitWidth: 420
    implicitHeight: column.implicitHeight + 48
    focus: true

    // A new sheet at each opening: the keyboard starts in its first field, wearing the ring, or
    // on Close where nothing may be edited.
    property bool started: false
    function start() {
        if (!sheet.activeFocus || sheet.started || !sheet.editor)
            return
        sheet.started = true
        sheet.ring(sheet.editor.isImmutable ? dismissButton : nameField)
    }
    // Untyped: a control's reason is not Item's own property.
    function ring(control) {
        control.forceActiveFocus(Qt.TabFocusReason)
        control.focusReason = Qt.TabFocusReason
    }
    onActiveFocusChanged: sheet.start()
    Component.onCompleted: sheet.start()

    Keys.onEscapePressed: editor.cancel()
    Keys.onReturnPressed: editor.save()
    Keys.onEnterPressed: editor.save()

    ThemeColors { id: theme; dark: sheet.dark }

    Rectangle {
        anchors.fill: parent
        color: theme.background
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 24
        spacing: 20

        Text {
            textFormat: Text.PlainText
            objectName: "heading"
            text: "Calendar Details"
            font.pixelSize: Metrics.title2
            font.weight: Metrics.strong
            color: theme.primary
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: form.implicitHeight + 20
            radius: 8
            color: theme.controlBackground

            GridLayout {
                id: form
                anchors.fill: parent
                anchors.margins: 10
                columns: 2
                columnSpacing: 12
                rowSpacing: 8

                Label { text: "Name" }
                TextField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    text: sheet.editor.title
                    enabled: !sheet.editor.isImmutable
                    onTextEdited: sheet.editor.title = text
                }

                Label { text: "Color" }
                Button {
                    objectName: "colorButton"
                    enabled: !sheet.editor.isImmutable
                    implicitWidth: 44
                    implicitHeight: 22
                    contentItem: Rectangle {
                        objectName: "colorWell"
                        radius: 3
                        color: sheet.editor.color
                    }
                    onClicked: colorDialog.open()
                }

                Label { text: "Account" }
                Label { objectName: "accountValue"; text: sheet.editor.sourceName; textFormat: Text.PlainText }

                Label { text: "Type" }
                Label { objectName: "typeValue"; text: sheet.editor.typeName; textFormat: Text.PlainText }

                Label { text: "Subscription" }
                Label { objectName: "subscriptionValue"; text: sheet.editor.subscriptionText; textFormat: Text.PlainText }

                Label { text: "Items" }
                Label { objectName: "itemsValue"; text: sheet.editor.itemsText; textFormat: Text.PlainText }
            }
        }

        Text {
            textFormat: Text.PlainText
            objectName: "readOnlyNote"
            visible: sheet.editor.isImmutable
            text: "This calendar's properties are read-only."
            color: sheet.secondaryColor
        }

        Text {
            textFormat: Text.PlainText
            objectName: "errorText"
            Layout.fillWidth: true
            visible: sheet.editor.hasError
            text: sheet.editor.error
            wrapMode: Text.WordWrap
            color: "#ff3b30"
            font.pixelSize: Metrics.callout
        }

        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            Button {
                id: dismissButton
                objectName: "dismissButton"
                text: sheet.editor.dismissTitle
                onClicked: sheet.editor.cancel()
            }
            Button {
                objectName: "saveButton"
                visible: !sheet.editor.isImmutable
                enabled: sheet.editor.canSave
                highlighted: true
                text: "Save"
                onClicked: sheet.editor.save()
            }
        }
    }

    KeyboardFocusRing {
        scope: sheet
    }

    ColorDialog {
        id: colorDialog
        title: "Color"
        selectedColor: sheet.editor.color
        onAccepted: sheet.editor.pickColor(selectedColor)
    }
}
