import QtQuick
import Brisvane

// A page not built yet: its title alone.
Item {
    id: page
    required property string title

    Text {
        anchors.centerIn: parent
        text: page.title
        textFormat: Text.PlainText
        font.pixelSize: Metrics.heading
        color: page.palette.placeholderText
    }
}
