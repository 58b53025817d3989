import QtQuick

// The ring around a control that the keyboard brought the focus to (Tab, Backtab, a
// shortcut), so the user sees where keys go; a click or the view itself placing the focus
// shows none. Declared inside the control it rings.
Rectangle {
    id: ring
    // The control's activeFocus and focusReason.
    required property bool focused
    required property int reason
    // At least 3:1 against the ground around the control.
    required property color colour

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -3
    radius: 6
    color: "transparent"
    border.width: 2
    border.color: ring.colour
    visible: ring.focused && (ring.reason === Qt.TabFocusReason || ring.reason === Qt.BacktabFocusReason
                              || ring.reason === Qt.ShortcutFocusReason)
}
