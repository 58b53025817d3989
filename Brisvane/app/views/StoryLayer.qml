import QtQuick
import QtQuick.Controls
import Brisvane

// The story over the whole window on a dimmed backdrop; a click on the backdrop closes it.
// The story page itself comes with the story catalogue; until then the page names the story.
Item {
    id: layer
    required property StoryOverlay story
    required property BrisvaneThemeColors theme

    visible: story.isOpen

    AbstractButton {
        objectName: "storyBackdrop"
        anchors.fill: parent
        focusPolicy: Qt.NoFocus
        Accessible.name: "Close calendar story from outside"
        onClicked: layer.story.dismissCalendarLore()
        background: Rectangle { color: Qt.rgba(0, 0, 0, 0.42) }
    }

    Rectangle {
        objectName: "storyPage"
        anchors.centerIn: parent
        width: 690
        height: 690
        radius: 20
        color: layer.theme.background
        focus: layer.visible
        Keys.onEscapePressed: layer.story.dismissCalendarLore()

        // Clicks on the page stay on the page.
        MouseArea { anchors.fill: parent }

        Column {
            anchors.centerIn: parent
            spacing: 10
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Story"
                font.pixelSize: Metrics.display
                font.bold: true
                color: layer.theme.primary
            }
            Text {
                textFormat: Text.PlainText
                objectName: "storyTopic"
                anchors.horizontalCenter: parent.horizontalCenter
                text: layer.story.storyID
                font.pixelSize: Metrics.body
                color: layer.theme.primary
                opacity: 0.55
            }
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: "The illustrated story will be shown here."
                font.pixelSize: Metrics.body
                color: layer.theme.primary
                opacity: 0.55
            }
        }

        AbstractButton {
            objectName: "storyClose"
            anchors { top: parent.top; right: parent.right; margins: 14 }
            implicitWidth: 26
            implicitHeight: 26
            focusPolicy: Qt.NoFocus
            Accessible.name: "Close"
            onClicked: layer.story.dismissCalendarLore()
            contentItem: Text {
                textFormat: Text.PlainText
                text: "\u2715"
                color: layer.theme.primary
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: null
        }
    }
}
