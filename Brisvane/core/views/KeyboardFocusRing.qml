import QtQuick

// The focus ring of one part of a window (`scope`): drawn around the control inside it that
// the keyboard brought the focus to (Tab, Backtab, a shortcut), above everything else there.
// A click, or a view placing the focus itself, shows none. A control tabbed to out of sight
// in a scrolling page is brought into view first. The ring goes with the focus into a popup or
// another window and comes back with it: a control that gets the focus back, other than by a
// click, wears the ring again if it wore it as the focus left.
//
// A control whose own rectangle is not what the user sees as the field (a frameless text in a
// framed row, a text that scrolls inside its frame) names the item to ring instead with a
// `focusRingArea` property.
Rectangle {
    id: ring
    required property Item scope
    // At least 3:1 against the grounds it is drawn on: the link tone reads on the base and the
    // window in both appearances.
    property color ringColor: ring.palette.link
    readonly property Item target: ring.controlOf(ring.Window.activeFocusItem)
    readonly property Item area: ring.target === null ? null : ring.areaOf(ring.target)
    readonly property bool shown: ring.showsOn(ring.target)
    // The control the ring is round; and while the focus is outside the scope, the one it was
    // round as the focus left, whose ring comes back with the focus. Only the handlers write
    // them, and `shown`'s own handler never `returnTo`, which `shown` reads.
    property Item ringedControl: null
    property Item returnTo: null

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

    // Untyped: the named area and a control's background are not Item's own properties.
    function areaOf(control): Item {
        const named = control["focusRingArea"]
        return named ? named as Item : control
    }

    // Focus came from the keyboard: Tab, Backtab or a shortcut put it there. Untyped as well.
    function fromKeyboard(control): bool {
        if (control["visualFocus"] !== undefined)
            return control["visualFocus"] === true
        const reason = control["focusReason"]
        return control.activeFocus && (reason === Qt.TabFocusReason || reason === Qt.BacktabFocusReason
                                       || reason === Qt.ShortcutFocusReason)
    }

    // Read afresh rather than through `shown`, which a handler of the same change may run
    // before.
    function showsOn(control): bool {
        if (control === null)
            return false
        return ring.fromKeyboard(control)
            || (control === ring.returnTo && control.activeFocus && control["focusReason"] !== Qt.MouseFocusReason)
    }

    function refresh() {
        if (ring.target === null)
            return
        const shown = ring.showsOn(ring.target)
        ring.ringedControl = shown ? ring.target : null
        if (shown) {
            ring.reveal()
            ring.follow()
        }
    }

    // Round as the ringed frame is, a little wider.
    function cornerOf(item): real {
        const ground = item["background"] ? item["background"] : item
        const radius = ground["radius"]
        return typeof radius === "number" && radius > 0 ? radius + 3 : 5
    }

    function follow() {
        if (!ring.showsOn(ring.target))
            return
        // Not `area`: a handler may run before that binding follows a new target.
        const ringed = ring.areaOf(ring.target)
        const area = ringed.mapToItem(ring.scope, 0, 0, ringed.width, ringed.height)
        ring.x = area.x - 3
        ring.y = area.y - 3
        ring.width = area.width + 6
        ring.height = area.height + 6
    }

    // The nearest scrolling page holding the ringed item shows all of it, with a little room
    // around.
    function reveal() {
        const item = ring.areaOf(ring.target)
        for (let at = item.parent; at && at !== ring.scope; at = at.parent) {
            if (at["contentY"] === undefined || at["contentItem"] === undefined || at["contentHeight"] === undefined)
                continue
            const content = at["contentItem"]
            const top = item.mapToItem(content, 0, 0).y - 8
            const bottom = top + item.height + 16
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
    radius: ring.area === null ? 5 : ring.cornerOf(ring.area)
    border.width: 2
    border.color: ring.ringColor

    onShownChanged: ring.refresh()
    onTargetChanged: {
        if (ring.target === null)
            ring.returnTo = ring.ringedControl
        else if (ring.target !== ring.returnTo)
            ring.returnTo = null
        ring.refresh()
    }
    // Each frame, so it keeps to the control as a page scrolls or a layout moves it.
    Connections {
        target: ring.Window.window
        function onAfterAnimating() { ring.follow() }
    }
}
