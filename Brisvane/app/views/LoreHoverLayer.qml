import QtQuick
import Brisvane

// The floating picture beside a story title under the pointer. It never takes the pointer.
Item {
    id: layer
    objectName: "loreHoverLayer"
    required property LoreOverlay story
    property bool reduceMotion: DesktopSettings.reduceMotion

    enabled: false

    LoreHoverImage {
        id: preview
        objectName: "loreHoverPreview"
        readonly property rect frame: layer.story.hoverFrame(layer.story.hoverPointer, Qt.size(layer.width, layer.height))
        readonly property bool follows: !layer.reduceMotion && layer.story.showsHoverPreview && preview.opacity > 0
        readonly property bool springing: springX.running || springY.running
        visible: opacity > 0
        opacity: layer.story.showsHoverPreview ? 1 : 0
        story: layer.story
        x: frame.x
        y: frame.y
        width: frame.width
        height: frame.height
        // Follows the pointer on a spring of response 0.22 s and damping fraction 0.88: stiffness
        // (2π / 0.22)² and damping 2 × 0.88 × 2π / 0.22, per SpringAnimation's 16 ms step. It
        // appears where it belongs, without a slide.
        Behavior on x { enabled: preview.follows; SpringAnimation { id: springX; spring: 13.05; damping: 0.804 } }
        Behavior on y { enabled: preview.follows; SpringAnimation { id: springY; spring: 13.05; damping: 0.804 } }
        Behavior on opacity { enabled: !layer.reduceMotion; NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }
}
