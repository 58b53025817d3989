pragma ComponentBehavior: Bound

import QtQuick
import Brisvane

// The picture band at the head of a story: one picture at a time, drifting, changing every
// dwell with a crossfade, and a dot per picture under it. A new gallery per story opening.
Column {
    id: gallery
    objectName: "calendar-story-gallery"
    required property string storyKey
    property string cycleKey: ""
    property string preferredImageId: ""
    property real bandHeight: 290
    property color accent: "#1d2433"
    property bool reduceMotion: DesktopSettings.reduceMotion
    // The host tells whether its window's scene is active.
    property bool sceneActive: true
    property CalendarLoreClock clock: null
    property string loreFolder: ""
    readonly property alias currentImageId: pictures.currentImageId

    spacing: 0

    Accessible.role: Accessible.Grouping
    Accessible.name: "Story pictures"
    Accessible.onIncreaseAction: pictures.adjust(1)
    Accessible.onDecreaseAction: pictures.adjust(-1)

    LoreHeroGalleryModel {
        id: pictures
        storyKey: gallery.storyKey
        cycleKey: gallery.cycleKey
        preferredImageId: gallery.preferredImageId
        reduceMotion: gallery.reduceMotion
        sceneActive: gallery.sceneActive
        clock: gallery.clock
        loreFolder: gallery.loreFolder
    }

    Rectangle {
        id: band
        width: gallery.width
        height: gallery.bandHeight
        color: gallery.accent
        clip: true

        Repeater {
            model: pictures
            delegate: LoreHeroImage {
                id: layer
                required property string imageId
                required property string label
                required property bool current
                objectName: (layer.current ? "calendar-story-hero-" : "calendar-story-outgoing-") + layer.imageId
                width: band.width
                height: band.height
                z: layer.current ? 1 : 0
                moving: pictures.canMove
                duration: pictures.dwell
                clock: gallery.clock
                opacity: 1
                Accessible.role: Accessible.Graphic
                Accessible.name: layer.label
                Accessible.ignored: !layer.current

                // A new current picture starts hidden after a change and fades in when told.
                Component.onCompleted: layer.opacity = layer.current ? pictures.incomingOpacity : 1
                // Replaced halfway through its fade: it lies beneath at full opacity.
                onCurrentChanged: {
                    if (!layer.current) {
                        fadeIn.stop()
                        layer.opacity = 1
                    }
                }

                NumberAnimation {
                    id: fadeIn
                    target: layer
                    property: "opacity"
                    to: 1
                    duration: pictures.crossfadeDuration * 1000
                }

                Connections {
                    target: pictures
                    function onCrossfade() {
                        if (!layer.current)
                            return
                        if (gallery.reduceMotion)
                            layer.opacity = 1
                        else
                            fadeIn.start()
                    }
                }
            }
        }
    }

    Row {
        id: dots
        visible: pictures.imageIds.length >= 2
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 2

        Repeater {
            model: dots.visible ? pictures.imageIds : []
            delegate: Item {
                id: dot
                required property string modelData
                required property int index
                readonly property bool selected: dot.modelData === pictures.currentImageId
                objectName: "calendar-story-gallery-dot-" + dot.modelData
                width: 30
                height: 32
                Accessible.role: Accessible.Button
                Accessible.name: pictures.dotLabel(dot.index)
                Accessible.description: "Selects this image and pauses automatic changes"
                Accessible.selected: dot.selected
                Accessible.onPressAction: pictures.choose(dot.modelData)

                Rectangle {
                    anchors.centerIn: parent
                    width: 7
                    height: 7
                    radius: 3.5
                    color: "white"
                    opacity: dot.selected ? 1 : 0.35
                }

                TapHandler {
                    onTapped: pictures.choose(dot.modelData)
                }
            }
        }
    }
}
