import QtQuick
import Brisvane

// The floating picture beside a story title under the pointer. It never takes the pointer.
Item {
    id: layer
    objectName: "loreHoverLayer"
    required property StoryOverlay story
    property bool reduceMotion: DesktopSettings.reduceMotion

    enabled: false

    LoreHoverImage {
        id: preview
        objectName: "loreHoverPreview"
        readonly property rect frame: layer.story.hoverFrame(layer.story.hoverPointer, Qt.size(layer.width, layer.height))
        visible: opacity > 0
        opacity: layer.story.showsHoverPreview ? 1 : 0
        story: layer.story
        x: frame.x
        y: frame.y
        width: frame.width
        height: frame.height
        Behavior on opacity { enabled: !layer.reduceMotion; NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }
}
