import QtQuick
import QtQuick.Controls
import Brisvane

// A link to a web page, opened by the owner in the user's browser. A button underneath, so
// Tab reaches it and Space opens it as a click does.
AbstractButton {
    id: link
    property color color: link.palette.link
    property int wrapMode: Text.NoWrap
    signal activated()

    font.pixelSize: Metrics.body
    Accessible.role: Accessible.Link
    Accessible.name: link.text
    onClicked: link.activated()

    contentItem: Text {
        text: link.text
        textFormat: Text.PlainText
        wrapMode: link.wrapMode
        font.pixelSize: link.font.pixelSize
        font.underline: link.hovered
        color: link.color
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
