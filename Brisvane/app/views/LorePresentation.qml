import QtQuick
import QtQuick.Controls
import Brisvane

// A story presented over the view it holds. While the owner's story is open the view is
// disabled and hidden from accessibility, a backdrop dims it and closes the story when
// clicked, and the page floats in the middle, its corners rounded and casting a shadow. The
// page is modal: the keyboard stays on it and Tab goes round its controls. Closing clears the
// owner's open story and its artwork; opening a related story is the owner's to do.
Item {
    id: presentation
    // The owner's open story and the Friday artwork its gallery opens on.
    required property LoreOverlay story
    property bool showRunes: false
    // The page's largest height; the main window's page is as high as it is wide.
    property real maximumPageHeight: 760
    // The look of the backdrop and the page's frame; the main window has its own.
    property real backdropOpacity: 0.58
    property string backdropName: "Close calendar story"
    property real cornerRadius: 22
    property real shadowOpacity: 0.6
    property real shadowBlur: 24
    property real shadowDrop: 0
    // The view presented over.
    default property alias content: content.data

    // A related story picked on the page, by its story key.
    signal openTopic(string key)

    readonly property size area: Qt.size(presentation.width, presentation.height)

    Item {
        id: content
        anchors.fill: parent
        enabled: !presentation.story.isOpen
        Accessible.ignored: presentation.story.isOpen
    }

    Popup {
        id: sheet
        objectName: "calendar-story-presentation"
        x: 0
        y: 0
        width: presentation.width
        height: presentation.height
        padding: 0
        modal: true
        dim: false
        focus: true
        closePolicy: Popup.NoAutoClose
        visible: presentation.story.isOpen
        background: null
        onOpened: page.forceActiveFocus()

        AbstractButton {
            objectName: "calendar-story-outside"
            anchors.fill: parent
            focusPolicy: Qt.NoFocus
            Accessible.name: presentation.backdropName
            onClicked: presentation.story.dismissCalendarLore()
            background: Rectangle { color: Qt.rgba(0, 0, 0, presentation.backdropOpacity) }
        }

        RoundedShadow {
            id: shadow
            objectName: "calendar-story-shadow"
            anchors.fill: frame
            anchors.margins: -shadow.spread
            anchors.topMargin: presentation.shadowDrop - shadow.spread
            anchors.bottomMargin: -presentation.shadowDrop - shadow.spread
            radius: frame.radius
            blur: presentation.shadowBlur
            color: Qt.rgba(0, 0, 0, presentation.shadowOpacity)
        }

        RoundedClip {
            id: frame
            objectName: "calendar-story-frame"
            readonly property size pageSize: presentation.story.pageSize(presentation.area)
            anchors.centerIn: parent
            width: frame.pageSize.width
            height: Math.min(presentation.maximumPageHeight, frame.pageSize.height)
            radius: presentation.cornerRadius
            Accessible.role: Accessible.Dialog
            Accessible.name: presentation.story.title

            LorePage {
                id: page
                anchors.fill: parent
                story: presentation.story
                compact: presentation.story.pageCompact(presentation.area)
                showRunes: presentation.showRunes
                onClose: presentation.story.dismissCalendarLore()
                onOpenTopic: key => presentation.openTopic(key)
            }
        }
    }

    // Each story starts at its top, with the keys on the page.
    Connections {
        target: presentation.story
        function onStoryChanged() {
            page.showTop()
            if (presentation.story.isOpen && sheet.opened)
                page.forceActiveFocus()
        }
    }
}
