import QtQuick
import Brisvane

// The sign-in button's face, as wide as it is given and as high as the brand's button. Pure
// artwork: the control that shows it takes the clicks and says what it does. It asks for no
// width of its own, so its host decides how wide it is.
Item {
    id: brand

    implicitHeight: face.buttonHeight
    Accessible.ignored: true

    QuorlenLoginBrandFace {
        id: face
        objectName: "brandFace"
        anchors.fill: parent
        // The shadows fall outside the button.
        anchors.margins: -face.shadowMargin
        reduceMotion: DesktopSettings.reduceMotion
    }
}
