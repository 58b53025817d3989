import QtQuick
import QtQuick.Templates as T

// Where the keyboard starts each time `popup` opens: on `start`, wearing the ring, however an
// earlier opening left it, so a Return at once presses only the choice that shows it has the
// keyboard.
QtObject {
    id: opening
    required property T.Popup popup
    required property Item start

    // Before the popup takes the keyboard, so nothing an earlier opening focused gets a key.
    function takeKeyboard() { opening.start.focus = true }
    function showRing() { opening.ring(opening.start) }
    // Untyped: a control's reason is not Item's own property.
    function ring(control) {
        control.forceActiveFocus(Qt.TabFocusReason)
        // Already focused, it keeps the reason the popup gave it, which shows no ring.
        control.focusReason = Qt.TabFocusReason
    }
    readonly property Connections openings: Connections {
        target: opening.popup
        function onAboutToShow() { opening.takeKeyboard() }
        function onOpened() { opening.showRing() }
    }
}
