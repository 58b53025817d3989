import QtQuick
import QtQuick.Controls
import Brisvane

// The segmented control of the three surfaces, "Day", "Month" and "Year" in that order.
Rectangle {
    id: picker
    property var surfaces: []
    property string current
    property color primary: "black"
    property color controlBackground: "transparent"
    signal chosen(string surface)

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: 24
    radius: 6
    color: controlBackground
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Calendar view"

    Row {
        id: segments
        anchors.centerIn: parent
        spacing: 0
        Repeater {
            model: picker.surfaces
            delegate: AbstractButton {
                id: segment
                required property string modelData
                objectName: "surface-" + modelData
                focusPolicy: Qt.NoFocus
                checkable: true
                checked: picker.current === modelData
                // As wide as its label in the chosen weight, chosen or not: picking a surface
                // moves nothing.
                implicitWidth: Math.ceil(chosenLabel.advanceWidth) + 22
                implicitHeight: 20
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                onClicked: picker.chosen(modelData)
                TextMetrics {
                    id: chosenLabel
                    text: segment.modelData
                    font.pixelSize: Metrics.callout
                    font.weight: Font.DemiBold
                }
                contentItem: Text {
                    id: label
                    textFormat: Text.PlainText
                    text: segment.modelData
                    font.pixelSize: Metrics.callout
                    font.weight: segment.checked ? Font.DemiBold : Font.Normal
                    color: picker.primary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: 5
                    color: segment.checked ? Qt.rgba(label.color.r, label.color.g, label.color.b, 0.14) : "transparent"
                }
            }
        }
    }
}
