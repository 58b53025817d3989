import QtQuick

// The focus ring of one part of a window (`scope`): drawn around the control inside it that
// the keyboard brought the focus to (Tab, Backtab, a shortcut), above everything else there.
// A click, or a view placing the focus itself, shows none. A control tabbed to out of sight
// in a scrolling page is brought into view first.
Rectangle {
    id: ring
    required property Item scope
    // At least 3:1 against the grounds it is drawn on: the link tone reads on the base and the
    // window in both appearances.
    property color ringColor: ring.palette.link
    readonly property Item target: ring.controlOf(ring.Window.activeFocusItem)
    readonly property bool shown: ring.target !== null && ring.fromKeyboard(ring.target)

    // The control that holds the focus item (a spin box's text, a field itself), if it lies
    // inside the scope.
    function controlOf(item: Item): Item {
        let found = null
        for (let at = item; at; at = at.parent) {
            if (at === ring.scope)
                return found
            if (found === null && (at["visualFocus"] !== undefined || at["focusReason"] !== undefined))
                found = at
        }
        return null
    }

    // Untyped: the flag and the reason are not Item's own properties.
    function fromKeyboard(control): bool {
        if (control["visualFocus"] !== undefined)
            return control["visualFocus"] === true
        const reason = control["focusReason"]
        return control.activeFocus && (reason === Qt.TabFocusReason || reason === Qt.BacktabFocusReason
                                       || reason === Qt.ShortcutFocusReason)
    }

    function follow() {
        if (!ring.shown)
            return
        const area = ring.target.mapToItem(ring.scope, 0, 0, ring.target.width, ring.target.height)
        ring.x = area.x - 3
        ring.y = area.y - 3
        ring.width = area.width + 6
        ring.height = area.height + 6
    }

    // A scrolling page holding the control shows all of it, with a little room around.
    function reveal() {
        for (let at = ring.target.parent; at && at !== ring.scope; at = at.parent) {
            if (at["contentY"] === undefined || at["contentItem"] === undefined || at["contentHeight"] === undefined)
                continue
            const content = at["contentItem"]
            const top = ring.target.mapToItem(content, 0, 0).y - 8
            const bottom = top + ring.target.height + 16
            const most = Math.max(0, at["contentHeight"] - at.height)
            let y = at["contentY"]
            if (top < y)
                y = top
            else if (bottom > y + at.height)
                y = bottom - at.height
            at["contentY"] = Math.max(0, Math.min(most, y))
            return
        }
    }

    objectName: "keyboardFocusRing"
    z: 1000
    visible: ring.shown
    color: "transparent"
    radius: 5
    border.width: 2
    border.color: ring.ringColor

    onShownChanged: {
        if (ring.shown) {
            ring.reveal()
            ring.follow()
        }
    }
    onTargetChanged: {
        if (ring.shown) {
            ring.reveal()
            ring.follow()
        }
    }
    // Each frame, so it keeps to the control as a page scrolls or a layout moves it.
    Connections {
        target: ring.Window.window
        function onAfterAnimating() { ring.follow() }
    }
}
