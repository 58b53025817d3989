import QtQuick
import Brisvane

// One band cell's slice of a moon disc 1.8 cells across, centred on the moon's own day and
// clipped to the cell. A slice keeps its kind of moon for its whole life, so a new lunation
// only moves it.
Item {
    id: slice
    required property bool isFullMoon
    required property string hue
    required property string dayKey
    required property real frameX
    required property real frameY
    required property real frameWidth
    required property real frameHeight
    required property real discX
    required property real discY
    required property real discSize

    objectName: "moonDisc-" + dayKey
    x: frameX
    y: frameY
    width: frameWidth
    height: frameHeight
    clip: true
    Accessible.ignored: true

    BrisvaneMoonDisc {
        objectName: "moonDisc"
        x: slice.discX
        y: slice.discY
        width: slice.discSize
        height: slice.discSize
        isFullMoon: slice.isFullMoon
        hue: slice.hue
        reduceMotion: DesktopSettings.reduceMotion
    }
}
