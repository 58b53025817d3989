import QtQuick

// The weather of one forecast hour: the rounded temperature above the hour's sky icon, 40 by
// 54 points. It never reacts; clicks and drags go to what lies beneath.
Item {
    id: stamp
    property string temperatureText
    property string accessibleName
    property color textColor: "gray"
    // The hourly sky art; empty until the weather views provide it.
    property alias icon: iconSlot.data

    width: 40
    height: 54
    Accessible.name: accessibleName
    Accessible.role: Accessible.StaticText

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 0
        Text {
            objectName: "temperature"
            anchors.horizontalCenter: parent.horizontalCenter
            text: stamp.temperatureText
            font.pixelSize: 9
            font.bold: true
            color: stamp.textColor
        }
        Item {
            id: iconSlot
            width: 40
            height: 40
        }
    }
}
