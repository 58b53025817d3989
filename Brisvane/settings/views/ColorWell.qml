import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts

// A labelled swatch that opens the colour dialog, without an opacity control.
RowLayout {
    id: well
    required property string title
    required property color color
    signal picked(color chosen)

    function choose(chosen) {
        well.picked(chosen)
    }

    Label { text: well.title }
    Button {
        objectName: "colorWellSwatch"
        Accessible.name: well.title
        implicitWidth: 44
        implicitHeight: 24
        onClicked: dialog.open()
        contentItem: Rectangle {
            radius: 3
            color: well.color
            border.color: Qt.rgba(0, 0, 0, 0.25)
        }
    }
    ColorDialog {
        id: dialog
        title: well.title
        selectedColor: well.color
        onAccepted: well.choose(dialog.selectedColor)
    }
}
