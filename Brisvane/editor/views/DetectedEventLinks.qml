import QtQuick
import QtQuick.Controls
import Brisvane

// The links found in notes being edited, one row each in the order they appear, under the
// notes field. Without links it shows nothing and takes no space.
Column {
    id: root
    required property EventLinksModel links
    required property ThemeColors theme

    visible: root.links.links.length > 0 || root.links.errorText !== ""
    spacing: 6
    leftPadding: 14
    rightPadding: 14

    Repeater {
        // Each row carries the model and theme it draws with: a delegate cannot name this view.
        model: Array.from(root.links.links, link => ({ link: link, links: root.links, theme: root.theme }))
        delegate: EventLinkRow {
            id: linkRow
            required property var modelData
            objectName: "detectedEventLink"
            width: linkRow.parent ? linkRow.parent.width - 28 : 0
            theme: linkRow.modelData.theme
            glyph: "\uD83D\uDD17"
            title: linkRow.modelData.link.label
            destination: linkRow.modelData.link.destination
            shownDestination: linkRow.modelData.link.shownDestination
            followable: linkRow.modelData.link.followable
            onClicked: linkRow.modelData.links.follow(linkRow.modelData.link.index)
        }
    }
    Label {
        objectName: "eventLinkError"
        visible: root.links.errorText !== ""
        text: root.links.errorText
        textFormat: Text.PlainText
        font.pixelSize: Metrics.caption
        color: root.theme.primary
    }
}
