pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Brisvane

// The open story's page: its picture gallery, eyebrow, title, subtitle, narration,
// paragraphs and the links to related stories. Always dark; clicks on it never reach what lies behind.
// It closes and moves on only through its owner: the close button and Escape ask to close,
// a related link asks to open that story.
Rectangle {
    id: page
    objectName: "calendar-story-page"
    required property LoreOverlay story
    property bool compact: false
    // The title reads the same either way.
    property bool showRunes: false

    signal close()
    signal openTopic(string key)

    readonly property real heroHeight: page.compact ? 210 : 290
    readonly property real inset: page.compact ? 22 : 30
    readonly property real titleSize: page.compact ? 29 : 38
    readonly property color tint: Qt.rgba(0.92, 0.77, 0.49, 1)

    color: Qt.rgba(0.09, 0.09, 0.09, 1)
    radius: 22
    clip: true
    Keys.onEscapePressed: page.close()
    // Tab from the page itself goes to its first control, Backtab to its last.
    Keys.onTabPressed: page.focusControl(true)
    Keys.onBacktabPressed: page.focusControl(false)

    function showTop() { scroller.contentY = 0 }
    function focusControl(forward: bool) {
        const next = page.nextItemInFocusChain(forward)
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    AbstractButton {
        objectName: "calendar-story-close"
        anchors { top: parent.top; right: parent.right; margins: 14 }
        implicitWidth: 34
        implicitHeight: 34
        // Above the scrolling page, and first of its controls as it reads first.
        z: 1
        focusPolicy: Qt.TabFocus
        Accessible.name: "Close calendar story"
        onClicked: page.close()
        contentItem: Text {
            textFormat: Text.PlainText
            text: "\u2715"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle { radius: 17; color: Qt.rgba(0, 0, 0, 0.65) }
    }

    Flickable {
        id: scroller
        objectName: "calendar-story-scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: scroller.width

            Item {
                width: parent.width
                height: childrenRect.height
                // A new gallery for every story opened, related stories included; a story
                // without pictures, or a missing one, keeps the band in its accent.
                Repeater {
                    model: page.story.isOpen ? [page.story.storyID] : []
                    delegate: LoreHeroGallery {
                        width: page.width
                        storyKey: page.story.storyKey
                        cycleKey: page.story.cycleKey
                        preferredImageId: page.story.preferredImageId
                        accent: page.story.accent
                        loreFolder: page.story.loreFolder
                        bandHeight: page.heroHeight
                        sceneActive: page.Window.active
                    }
                }
            }

            Column {
                x: page.inset
                width: parent.width - 2 * page.inset
                topPadding: page.inset
                bottomPadding: page.inset
                spacing: 17

                Text {
                    objectName: "calendar-story-eyebrow"
                    textFormat: Text.PlainText
                    text: page.story.eyebrow
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    font.letterSpacing: 2
                    color: Qt.rgba(0.85, 0.72, 0.48, 1)
                }
                Text {
                    objectName: "calendar-story-title"
                    width: parent.width
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    text: page.story.title
                    font.family: "serif"
                    font.pixelSize: page.titleSize
                    font.weight: Font.DemiBold
                    color: "white"
                }
                Text {
                    objectName: "calendar-story-subtitle"
                    width: parent.width
                    visible: text !== ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    text: page.story.subtitle
                    font.pixelSize: 15
                    color: Qt.rgba(1, 1, 1, 0.65)
                }
                // A fresh player for every story opened: nothing of the last one's reading carries
                // over, and closing the story ends it.
                Repeater {
                    model: page.story.isOpen ? [page.story.storyID] : []
                    delegate: LoreNarrationPlayer {
                        url: page.story.narration
                        accent: page.tint
                    }
                }
                Text {
                    objectName: "calendar-story-audio-needs-remaking"
                    visible: page.story.audioNeedsRemaking
                    textFormat: Text.PlainText
                    text: "(Audio needs to be remade)"
                    font.pixelSize: 15
                    color: Qt.rgba(1, 1, 1, 0.65)
                }

                Repeater {
                    model: page.story.paragraphs
                    delegate: TextEdit {
                        required property var modelData
                        objectName: modelData.name
                        width: parent ? parent.width : 0
                        topPadding: modelData.heading ? 7 : 0
                        readOnly: true
                        selectByMouse: !modelData.heading
                        wrapMode: TextEdit.Wrap
                        textFormat: modelData.heading ? TextEdit.PlainText : TextEdit.RichText
                        text: modelData.text
                        // An empty family would be whatever face the font matcher likes best.
                        font.family: modelData.lead ? "serif" : Qt.application.font.family
                        font.pixelSize: modelData.heading ? 20 : (modelData.lead ? 18 : 15)
                        font.weight: modelData.heading ? Font.DemiBold : Font.Normal
                        color: modelData.heading ? "white" : Qt.rgba(1, 1, 1, modelData.lead ? 0.9 : 0.78)
                        selectedTextColor: "black"
                        selectionColor: page.tint
                        // Only https links are ever written as links.
                        onLinkActivated: link => Qt.openUrlExternally(link)
                    }
                }

                Text {
                    objectName: "calendar-story-continue"
                    visible: page.story.related.length > 0
                    topPadding: 7
                    textFormat: Text.PlainText
                    text: "Continue the story"
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: "white"
                }
                Repeater {
                    model: page.story.related
                    onItemAdded: (index, item) => item.clicked.connect(() => page.openTopic(page.story.related[index].key))
                    delegate: AbstractButton {
                        id: link
                        required property var modelData
                        objectName: "calendar-story-related-" + modelData.id
                        width: parent ? parent.width : 0
                        topPadding: 4
                        bottomPadding: 4
                        focusPolicy: Qt.TabFocus
                        hoverEnabled: true
                        Accessible.name: modelData.title
                        background: null
                        contentItem: Text {
                            id: linkTitle
                            textFormat: Text.PlainText
                            text: link.modelData.title
                            font.family: "serif"
                            font.pixelSize: 18
                            font.weight: Font.Medium
                            color: link.hovered ? "white" : Qt.rgba(1, 1, 1, 0.65)
                        }
                        // Beside the title rather than inside it: a glow drawn within the item
                        // it reads would read its own drawing.
                        Loader {
                            objectName: "relatedTitleGlow"
                            anchors.fill: linkTitle
                            z: -1
                            active: link.hovered
                            source: "TitleGlow.qml"
                            onLoaded: item.source = linkTitle
                        }
                    }
                }
            }
        }
    }

    KeyboardFocusRing {
        scope: page
        // The tint reads on the dark page and on the pictures.
        ringColor: page.tint
    }
}
