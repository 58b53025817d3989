pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// A labelled row of exclusive segments, one per title.
RowLayout {
    id: choice
    required property string title
    required property var titles
    required property int currentIndex
    signal chosen(int index)

    Label { text: choice.title }
    Item { Layout.fillWidth: true }
    Row {
        Repeater {
            model: choice.titles
            delegate: SegmentButton {
                id: segment
                required property int index
                required property string modelData
                objectName: "segment:" + segment.modelData
                text: segment.modelData
                checkable: true
                checked: segment.index === choice.currentIndex
                onClicked: {
                    choice.chosen(segment.index)
                    segment.checked = Qt.binding(() => segment.index === choice.currentIndex)
                }
            }
        }
    }
}
