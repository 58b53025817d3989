import QtQuick
import QtQuick.Controls
import Brisvane

// A text link of a settings form; the owner opens its address.
Button {
    id: link
    required property string title
    signal activated()

    flat: true
    text: link.title
    Accessible.role: Accessible.Link
    onClicked: link.activated()
}
