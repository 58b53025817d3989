import QtQuick
import QtQuick.Controls

// One segment of a segmented picker. The chosen one is filled with the link tone and titled in
// the window's colour, so it stands out from the other segments and from the ground by 3:1 or
// more in light and dark, where the style's own pressed shade differs from them by a few steps.
Button {
    id: segment

    // The edge between segments: the label colour, thinned.
    readonly property color edge: Qt.tint(segment.palette.button, Qt.rgba(segment.palette.buttonText.r,
                                                                           segment.palette.buttonText.g,
                                                                           segment.palette.buttonText.b, 0.3))

    opacity: segment.enabled ? 1 : 0.5

    contentItem: Text {
        text: segment.text
        textFormat: Text.PlainText
        font: segment.font
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: segment.checked ? segment.palette.window : segment.palette.buttonText
    }
    background: Rectangle {
        implicitWidth: 80
        implicitHeight: 24
        radius: 3
        color: segment.checked ? segment.palette.link
             : segment.down ? Qt.tint(segment.palette.button, Qt.rgba(segment.edge.r, segment.edge.g, segment.edge.b, 0.3))
             : segment.palette.button
        border.color: segment.checked ? segment.palette.link : segment.edge
    }
}
