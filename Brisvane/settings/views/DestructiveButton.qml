import QtQuick
import QtQuick.Controls

// A button whose action cannot be undone, titled in red: a deep red on the light button and
// a light red on the dark one, each reading at 4.5:1 or more on the button's own fill, where
// the pure red reads at about 3:1 on light and 2:1 on dark.
Button {
    id: button
    // Read from what holds it: its own palette changes with the title's colour.
    readonly property bool onDark: button.parent !== null && button.parent.palette.window.hslLightness < 0.5

    palette.buttonText: button.onDark ? "#ffa8a0" : "#c01f1a"
}
