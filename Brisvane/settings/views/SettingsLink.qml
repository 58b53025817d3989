import QtQuick
import Brisvane

// A link to a web page, opened by the owner in the user's browser.
Text {
    id: link
    signal activated()

    textFormat: Text.PlainText
    font.pixelSize: Metrics.body
    font.underline: hover.hovered
    color: link.palette.link
    Accessible.role: Accessible.Link
    Accessible.name: link.text
    Accessible.onPressAction: link.activated()

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler { onTapped: link.activated() }
}
