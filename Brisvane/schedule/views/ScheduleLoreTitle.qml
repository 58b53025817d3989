import QtQuick
import Brisvane

// A clickable story title: idle in its own colour, white (dark) or black (light) with an
// amber rim while the pointer is over it. Reports clicks and every hover phase with the
// pointer's position in the window.
Text {
    id: title
    textFormat: Text.PlainText
    property int pixelSize: Metrics.subheadline
    property int weight: Font.Normal
    property color idleColor: "gray"
    property bool dark: false
    property bool storyEnabled: true
    readonly property bool isHovered: storyEnabled && hover.containsMouse

    signal clicked()
    signal hovered(bool active, point position)

    font.pixelSize: pixelSize
    font.weight: weight
    maximumLineCount: 1
    color: isHovered ? (dark ? "white" : "black") : idleColor
    style: isHovered ? Text.Outline : Text.Normal
    styleColor: Qt.rgba(1, 0.76, 0.25, 0.45)

    MouseArea {
        id: hover
        anchors.fill: parent
        enabled: title.storyEnabled
        hoverEnabled: true
        cursorShape: title.storyEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: title.clicked()
        onPositionChanged: mouse => title.hovered(true, mapToItem(null, mouse.x, mouse.y))
        onEntered: title.hovered(true, mapToItem(null, mouseX, mouseY))
        onExited: title.hovered(false, mapToItem(null, mouseX, mouseY))
    }
}
