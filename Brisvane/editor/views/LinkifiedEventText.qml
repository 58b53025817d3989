import QtQuick
import QtQuick.Controls
import Brisvane

// A read-only event's notes: selectable text whose links can be followed. The rich text is
// the model's escaped notes with anchors of its own; nothing the event holds is read as markup.
Column {
    id: root
    required property EventLinksModel links
    required property ThemeColors theme

    readonly property color linkColour: root.theme.dark ? "#5fd7e8" : "#0a7f96"

    spacing: 6

    Rectangle {
        width: root.width
        implicitHeight: notes.implicitHeight + 28
        radius: 18
        color: Qt.rgba(1, 1, 1, 0.045)

        TextEdit {
            id: notes
            objectName: "linkifiedEventNotes"
            x: 14
            y: 14
            width: parent.width - 28
            readOnly: true
            selectByMouse: true
            persistentSelection: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.RichText
            font.pixelSize: Metrics.body
            color: root.theme.primary
            text: "<style>a { color: " + root.linkColour + "; }</style>" + root.links.notesHtml
            onLinkActivated: link => root.links.followAnchor(link)

            HoverHandler { cursorShape: notes.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor }
            ToolTip.visible: notes.hoveredLink !== ""
            ToolTip.delay: 500
            ToolTip.text: root.links.anchorDestination(notes.hoveredLink)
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
