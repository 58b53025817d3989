import QtQuick
import QtQuick.Templates as T

// The keyboard in a popup question: every opening starts on `start` (see PopupStart), and Tab
// walks the popup's controls with the ring. Declare it in the popup.
KeyboardFocusRing {
    id: keyboard
    required property T.Popup popup
    required property Item start

    // Round the header, the content and the footer alike.
    parent: keyboard.popup.contentItem ? keyboard.popup.contentItem.parent : null
    scope: keyboard.parent

    readonly property PopupStart opening: PopupStart {
        popup: keyboard.popup
        start: keyboard.start
    }
}
