import QtQuick
import Brisvane

// One story picture covering its frame and drifting slowly across it (see LoreHeroMotion).
Item {
    id: hero
    required property url source
    required property bool moving
    required property real duration
    property CalendarLoreClock clock: null
    property real progress: 0

    clip: true

    LoreHeroMotion {
        id: motion
        moving: hero.moving
        duration: hero.duration
        clock: hero.clock
        onRun: (from, seconds) => {
            drift.stop()
            hero.progress = from
            drift.duration = seconds * 1000
            drift.start()
        }
        onFreeze: progress => {
            drift.stop()
            hero.progress = progress
        }
    }

    NumberAnimation {
        id: drift
        objectName: "calendar-story-hero-drift"
        target: hero
        property: "progress"
        to: 1
        easing.type: Easing.Linear
    }

    Image {
        id: picture
        objectName: "calendar-story-hero-picture"
        readonly property rect frame: motion.framing(hero.width, hero.height, picture.implicitWidth, picture.implicitHeight, hero.progress)
        source: hero.source
        asynchronous: false
        smooth: true
        mipmap: true
        visible: frame.width > 0
        x: frame.x
        y: frame.y
        width: frame.width
        height: frame.height
    }
}
