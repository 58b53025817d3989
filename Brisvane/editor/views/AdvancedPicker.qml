import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// A titled pop-up picker over a list of labels. It shows the model's index and hands a pick
// back to it, so what it shows stays the model's.
RowLayout {
    id: picker
    required property string title
    required property var options
    required property int current
    required property ThemeColors theme
    readonly property string currentText: box.currentText
    readonly property int count: box.count
    signal picked(int index)

    spacing: 8

    Label {
        text: picker.title
        textFormat: Text.PlainText
        color: picker.theme.primary
    }
    ComboBox {
        id: box
        objectName: "pickerBox"
        Layout.fillWidth: true
        model: picker.options
        currentIndex: picker.current
        onActivated: index => {
            picker.picked(index)
            currentIndex = Qt.binding(() => picker.current)
        }
    }
}
