pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Brisvane

// A segmented picker: one button per choice ({title, value}), the selected one checked. An
// index of -1 checks none; picking tells the owner, which stores the value.
RowLayout {
    id: picker
    required property string label
    required property var choices
    required property int selectedIndex
    signal picked(var value)

    spacing: 0
    Accessible.role: Accessible.PageTabList
    Accessible.name: picker.label

    Repeater {
        model: picker.choices
        delegate: SegmentButton {
            id: segment
            required property var modelData
            required property int index
            objectName: picker.objectName + "." + segment.modelData.value
            Layout.fillWidth: true
            text: segment.modelData.title
            checkable: false
            checked: segment.index === picker.selectedIndex
            onClicked: picker.picked(segment.modelData.value)
        }
    }
}
