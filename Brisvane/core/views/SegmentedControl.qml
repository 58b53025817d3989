pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// A segmented picker: one segment per choice ({title, value}), the selected one checked. An
// index of -1 checks none; picking tells the owner, which stores the value.
//
// Framed, the settings window's look: framed buttons sharing the width the picker is given.
// Flat, the toolbar's: segments as wide as their titles on one rounded ground, the chosen one
// shaded in the title colour; like the toolbar's buttons they take no keyboard focus.
RowLayout {
    id: picker
    required property string label
    required property var choices
    required property int selectedIndex
    property bool flat: false
    // The flat look's title colour and ground.
    property color tint: "black"
    property color ground: "transparent"
    // A segment's name is this followed by its value.
    property string segmentPrefix: picker.objectName + "."
    signal picked(var value)

    spacing: 0
    Accessible.role: Accessible.PageTabList
    Accessible.name: picker.label

    Repeater {
        model: picker.choices
        delegate: picker.flat ? flatSegment : framedSegment
    }

    Component {
        id: framedSegment
        SegmentButton {
            id: segment
            required property var modelData
            required property int index
            objectName: picker.segmentPrefix + segment.modelData.value
            Layout.fillWidth: true
            text: segment.modelData.title
            checkable: false
            checked: segment.index === picker.selectedIndex
            onClicked: picker.picked(segment.modelData.value)
        }
    }

    Component {
        id: flatSegment
        AbstractButton {
            id: segment
            required property var modelData
            required property int index
            objectName: picker.segmentPrefix + segment.modelData.value
            text: segment.modelData.title
            focusPolicy: Qt.NoFocus
            checkable: false
            checked: segment.index === picker.selectedIndex
            // As wide as its title in the chosen weight, chosen or not: picking moves nothing.
            implicitWidth: Math.ceil(chosenTitle.advanceWidth) + 22
            implicitHeight: 20
            // The ground's margin.
            Layout.leftMargin: segment.index === 0 ? 2 : 0
            Layout.rightMargin: segment.index === picker.choices.length - 1 ? 2 : 0
            Layout.topMargin: 2
            Layout.bottomMargin: 2
            Accessible.role: Accessible.PageTab
            Accessible.name: segment.text
            onClicked: picker.picked(segment.modelData.value)

            TextMetrics {
                id: chosenTitle
                text: segment.text
                font.pixelSize: Metrics.callout
                font.weight: Font.DemiBold
            }
            contentItem: Text {
                textFormat: Text.PlainText
                text: segment.text
                font.pixelSize: Metrics.callout
                font.weight: segment.checked ? Font.DemiBold : Font.Normal
                color: picker.tint
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Item {
                // The first segment, lowest of them, carries the whole picker's ground.
                Rectangle {
                    visible: segment.index === 0
                    x: -segment.x
                    y: -segment.y
                    width: picker.width
                    height: picker.height
                    radius: 6
                    color: picker.ground
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 5
                    color: segment.checked ? Qt.rgba(picker.tint.r, picker.tint.g, picker.tint.b, 0.14) : "transparent"
                }
            }
        }
    }
}
