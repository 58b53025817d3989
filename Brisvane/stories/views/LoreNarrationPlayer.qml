import QtQuick
import QtQuick.Controls
import Brisvane

// The story read aloud: one "Read story aloud" button until the recording has loaded, then
// play/pause, restart, a position slider and the time left. Nothing starts until asked.
Rectangle {
    id: player
    objectName: "calendar-story-narration"
    required property url url
    // The slider takes the story page's tint.
    property color accent: Qt.rgba(0.92, 0.77, 0.49, 1)
    property CalendarLoreClock clock: null
    property AudioPlayer audioPlayer: null
    readonly property alias narration: narration

    implicitWidth: column.implicitWidth + 2 * column.x
    implicitHeight: column.implicitHeight + 2 * column.y
    radius: 18
    color: narration.expanded ? Qt.rgba(1, 1, 1, 0.07) : "transparent"

    LoreNarrationModel {
        id: narration
        url: player.url
        clock: player.clock
        audioPlayer: player.audioPlayer
    }

    Column {
        id: column
        x: narration.expanded ? 13 : 0
        y: narration.expanded ? 10 : 0
        spacing: 6

        AbstractButton {
            id: readAloud
            objectName: "calendar-story-read-aloud"
            visible: !narration.expanded
            enabled: String(player.url) !== ""
            opacity: enabled ? 1 : 0.5
            text: "Read story aloud"
            padding: 0
            leftPadding: 13
            rightPadding: 13
            topPadding: 10
            bottomPadding: 10
            background: Rectangle {
                radius: 18
                color: Qt.rgba(1, 1, 1, 0.07)
            }
            contentItem: Row {
                spacing: 6
                LoreMediaGlyph {
                    name: "speaker"
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: readAloud.text
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.Medium
                }
            }
            onClicked: narration.readAloud()
        }

        Row {
            id: controls
            visible: narration.expanded
            spacing: 12

            AbstractButton {
                id: playPause
                objectName: "calendar-story-play-pause"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 20
                implicitHeight: 20
                Accessible.name: narration.playing ? "Pause story" : "Play story"
                contentItem: LoreMediaGlyph { name: narration.playing ? "pause" : "play" }
                onClicked: narration.togglePlay()
            }

            AbstractButton {
                objectName: "calendar-story-restart"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 20
                implicitHeight: 20
                Accessible.name: "Restart story"
                contentItem: LoreMediaGlyph { name: "restart" }
                onClicked: narration.restart()
            }

            Slider {
                id: seekSlider
                objectName: "calendar-story-seek"
                anchors.verticalCenter: parent.verticalCenter
                width: 180
                from: 0
                to: narration.sliderMaximum
                value: narration.elapsed
                palette.highlight: player.accent
                Accessible.name: "Story playback position"
                Accessible.description: narration.positionText
                onMoved: narration.seek(seekSlider.value)
            }

            Text {
                objectName: "calendar-story-remaining"
                anchors.verticalCenter: parent.verticalCenter
                text: narration.remainingTime
                color: "white"
                font.pixelSize: 11
                Accessible.name: narration.remainingTime + " remaining"
            }
        }

        Text {
            objectName: "calendar-story-narration-error"
            visible: narration.errorText !== ""
            text: narration.errorText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 11
        }
    }
}
