import QtQuick
import QtQuick.Controls
import Brisvane

// The links found in notes being edited, one row each in the order they appear, under the
// notes field. Without links it shows nothing and takes no space.
Column {
    id: root
    required property EventLinksModel links
    required property BrisvaneThemeColors theme

    visible: root.links.links.length > 0 || root.links.errorText !== ""
    spacing: 6
    leftPadding: 14
    rightPadding: 14

    Repeater {
        model: root.links.links
        EventLinkRow {
            id: linkRow
            required property var modelData
            objectName: "detectedEventLink"
            width: root.width - root.leftPadding - root.rightPadding
            theme: root.theme
            glyph: "\uD83D\uDD17"
            title: linkRow.modelData.label
            destination: linkRow.modelData.destination
            shownDestination: linkRow.modelData.shownDestination
            followable: linkRow.modelData.followable
            onClicked: root.links.follow(linkRow.modelData.index)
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
