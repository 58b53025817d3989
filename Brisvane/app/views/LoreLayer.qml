import QtQuick
import QtQuick.Controls
import Brisvane

// The open story over the whole window on a dimmed backdrop; a click on the backdrop, the
// close button or Escape closes it. The window's page is at most 690 by 690 points.
Item {
    id: overlay
    required property LoreOverlay story
    required property ThemeColors theme

    readonly property size pageSize: overlay.story.pageSize(Qt.size(overlay.width, overlay.height))

    visible: story.isOpen

    AbstractButton {
        objectName: "calendar-story-outside"
        anchors.fill: parent
        focusPolicy: Qt.NoFocus
        Accessible.name: "Close calendar story"
        onClicked: overlay.story.dismissCalendarLore()
        background: Rectangle { color: Qt.rgba(0, 0, 0, 0.58) }
    }

    LorePage {
        id: page
        anchors.centerIn: parent
        width: Math.min(690, overlay.pageSize.width)
        height: Math.min(690, overlay.pageSize.height)
        story: overlay.story
        compact: overlay.story.pageCompact(Qt.size(overlay.width, overlay.height))
    }

    // Each story starts at its top, with the keys on the page.
    Connections {
        target: overlay.story
        function onStoryChanged() {
            page.showTop()
            if (overlay.story.isOpen)
                page.forceActiveFocus()
        }
    }
}
