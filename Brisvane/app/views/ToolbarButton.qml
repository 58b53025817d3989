import QtQuick
import QtQuick.Controls

// A plain toolbar button: a symbol in a fixed frame, with its tooltip and accessible name.
AbstractButton {
    id: button
    property string symbol
    property string tooltip
    property color tint: "black"
    // Its popover is open: the tooltip would stay up beneath it.
    property bool showsPopover: false

    implicitWidth: 26
    implicitHeight: 30
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    Accessible.name: tooltip

    ToolTip.visible: hovered && !showsPopover && tooltip.length > 0
    ToolTip.delay: 600
    ToolTip.text: tooltip

    contentItem: Item {
        Symbol {
            anchors.centerIn: parent
            width: 16
            height: 16
            name: button.symbol
            color: button.tint
            opacity: button.down ? 0.55 : 1
        }
    }
    background: null
}
