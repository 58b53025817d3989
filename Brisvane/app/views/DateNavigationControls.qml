import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The toolbar's date controls: the "Gregorian" capsule that holds the Gregorian preview while
// the mouse button is held on it, and the capsule of previous, "Today" and next.
RowLayout {
    id: controls
    // The mouse half of the preview, and the preview held by any source.
    property bool isGregorianMousePressed: false
    property bool isGregorianPressed: false
    property bool showGregorianButton: true
    property color primary: "black"
    property color controlBackground: "transparent"
    property color gridLine: "transparent"

    signal previous()
    signal today()
    signal next()
    // The capsule's press, mirrored as it changes.
    signal gregorianPress(bool pressed)

    spacing: 10

    AbstractButton {
        id: gregorian
        objectName: "gregorianButton"
        visible: controls.showGregorianButton
        focusPolicy: Qt.NoFocus
        hoverEnabled: true
        implicitHeight: 30
        implicitWidth: gregorianLabel.implicitWidth + 24
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: "Press Space to temporarily show Gregorian information."
        Accessible.description: "Press Space to temporarily show Gregorian information."
        Accessible.name: "Gregorian"

        // The press is the preview: mirrored into the window, and let go when the capsule goes.
        onPressedChanged: if (controls.isGregorianMousePressed !== pressed) controls.gregorianPress(pressed)
        onVisibleChanged: if (!visible && controls.isGregorianMousePressed) controls.gregorianPress(false)
        Component.onDestruction: if (controls.isGregorianMousePressed) controls.gregorianPress(false)

        contentItem: Text {
            id: gregorianLabel
            textFormat: Text.PlainText
            text: "Gregorian"
            font.pixelSize: Metrics.body
            font.weight: Metrics.strong
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: controls.primary
            // Faint until pressed, yet still readable on the capsule.
            opacity: controls.isGregorianPressed ? 1 : 0.7
        }
        background: Rectangle {
            radius: height / 2
            color: Qt.rgba(controls.primary.r, controls.primary.g, controls.primary.b, controls.isGregorianPressed ? 0.16 : 0.045)
            border.width: 1
            border.color: Qt.rgba(controls.primary.r, controls.primary.g, controls.primary.b, controls.isGregorianPressed ? 0.22 : 0.08)
        }
    }

    Rectangle {
        id: group
        implicitWidth: navigation.implicitWidth + 8
        implicitHeight: navigation.implicitHeight + 8
        radius: height / 2
        color: controls.controlBackground
        border.width: 1
        border.color: controls.gridLine

        RowLayout {
            id: navigation
            anchors.centerIn: parent
            spacing: 8

            AbstractButton {
                id: previousButton
                objectName: "previousButton"
                focusPolicy: Qt.NoFocus
                implicitWidth: 30
                implicitHeight: 30
                Accessible.name: "Previous"
                onClicked: controls.previous()
                contentItem: Item {
                    Symbol { anchors.centerIn: parent; width: 14; height: 14; name: "chevron.left"; color: controls.primary; lineWidth: 2 }
                }
                background: Rectangle { radius: 15; color: previousButton.down ? controls.controlBackground : "transparent" }
            }
            AbstractButton {
                id: todayButton
                objectName: "todayButton"
                focusPolicy: Qt.NoFocus
                implicitWidth: todayLabel.implicitWidth + 28
                implicitHeight: 30
                Accessible.name: "Today"
                onClicked: controls.today()
                contentItem: Text {
                    id: todayLabel
                    textFormat: Text.PlainText
                    text: "Today"
                    font.pixelSize: Metrics.body
                    font.weight: Metrics.strong
                    color: controls.primary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle { radius: 15; color: todayButton.down ? controls.controlBackground : "transparent" }
            }
            AbstractButton {
                id: nextButton
                objectName: "nextButton"
                focusPolicy: Qt.NoFocus
                implicitWidth: 30
                implicitHeight: 30
                Accessible.name: "Next"
                onClicked: controls.next()
                contentItem: Item {
                    Symbol { anchors.centerIn: parent; width: 14; height: 14; name: "chevron.right"; color: controls.primary; lineWidth: 2 }
                }
                background: Rectangle { radius: 15; color: nextButton.down ? controls.controlBackground : "transparent" }
            }
        }
    }
}
