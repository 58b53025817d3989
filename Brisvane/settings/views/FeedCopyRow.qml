import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// One personal feed: its title and address, and a button that copies the address.
RowLayout {
    id: row
    required property var feed
    signal copyRequested()

    Column {
        Layout.fillWidth: true
        spacing: 2
        Text {
            objectName: "feedTitle"
            text: row.feed.title
            textFormat: Text.PlainText
            font.pixelSize: Metrics.subheadline
            font.weight: Font.Medium
            color: row.palette.windowText
        }
        Text {
            objectName: "feedAddress"
            width: parent.width
            text: row.feed.address
            textFormat: Text.PlainText
            font.pixelSize: Metrics.caption
            font.family: "monospace"
            maximumLineCount: 1
            elide: Text.ElideMiddle
            color: row.palette.placeholderText
        }
    }
    Button {
        objectName: "copyButton"
        text: row.feed.buttonText
        onClicked: row.copyRequested()
    }
}
