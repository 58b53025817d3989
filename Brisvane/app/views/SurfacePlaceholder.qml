import QtQuick

// A surface that is still to come: its name and what it will show.
Item {
    id: placeholder
    property string title
    property string detail
    property color primary: "black"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text {
            objectName: "placeholderTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: placeholder.title
            font.pixelSize: 22
            font.bold: true
            color: placeholder.primary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: placeholder.detail
            font.pixelSize: 13
            color: placeholder.primary
            opacity: 0.55
        }
    }
}
