import QtQuick
import QtQuick.Controls
import Brisvane

// The event's link field as one row, titled with the whole field and leading to the first
// link in it. A field without a link shows nothing and takes no space.
Column {
    id: root
    required property EventLinksModel links
    required property ThemeColors theme

    visible: root.links.hasUrlLink
    leftPadding: 14
    rightPadding: 14

    EventLinkRow {
        objectName: "eventURLLink"
        width: root.width - root.leftPadding - root.rightPadding
        theme: root.theme
        glyph: "\u2197"
        title: root.links.urlTitle
        destination: root.links.urlDestination
        shownDestination: root.links.urlShownDestination
        onClicked: root.links.followUrlLink()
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
