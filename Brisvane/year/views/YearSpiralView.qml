import QtQuick
import QtQuick.Shapes
import Brisvane

// The Year surface: the sun wheel over its dark backdrop, and a bubble naming what lies under
// the pointer. The scene and its hit targets are handed to `wheel` from C++.
Item {
    id: root

    required property bool darkAppearance
    required property color darkBackground
    property alias wheel: wheel

    clip: true

    Shape {
        id: backdrop
        anchors.fill: parent
        visible: !root.darkAppearance
        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: backdrop.width
                y2: backdrop.height
                GradientStop { position: 0; color: Qt.rgba(0.035, 0.055, 0.25, 1) }
                GradientStop { position: 0.5; color: Qt.rgba(0.1, 0.18, 0.58, 1) }
                GradientStop { position: 1; color: Qt.rgba(0.055, 0.1, 0.34, 1) }
            }
            PathLine { x: backdrop.width; y: 0 }
            PathLine { x: backdrop.width; y: backdrop.height }
            PathLine { x: 0; y: backdrop.height }
            PathLine { x: 0; y: 0 }
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: root.darkAppearance
        color: root.darkBackground
    }

    SceneItem {
        id: wheel
        objectName: "yearWheel"
        anchors.fill: parent
        reduceMotion: DesktopSettings.reduceMotion
        Accessible.role: Accessible.Graphic
        Accessible.name: "Brisvane living sunwheel"
        Accessible.description: "Drag to pan, scroll or pinch to zoom, click moons, feasts, seasonal rays or the Sun to read their stories"
    }

    Rectangle {
        id: bubble
        objectName: "hoverBubble"
        visible: wheel.hoveredName !== ""
        x: 16
        y: root.height - height - 16
        width: bubbleText.implicitWidth + 24
        height: bubbleText.implicitHeight + 24
        radius: 12
        color: Qt.rgba(0.12, 0.12, 0.14, 0.72)
        border.color: Qt.rgba(1, 1, 1, 0.12)

        Text {
            id: bubbleText
            objectName: "hoverBubbleText"
            anchors.centerIn: parent
            text: wheel.hoveredName
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
    }
}
