import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// One link row: a glyph, the title on one line and, when the title does not already show it,
// where the link leads. The tooltip always names the destination.
AbstractButton {
    id: row
    required property ThemeColors theme
    required property string title
    required property string destination
    required property string shownDestination
    required property string glyph
    property bool followable: true

    readonly property color linkColour: row.theme.dark ? "#5fd7e8" : "#0a7f96"

    enabled: row.followable
    hoverEnabled: true
    font.pixelSize: Metrics.callout
    implicitWidth: row.contentItem.implicitWidth
    implicitHeight: row.contentItem.implicitHeight
    ToolTip.visible: row.hovered && row.destination !== ""
    ToolTip.delay: 500
    ToolTip.text: row.destination

    HoverHandler { cursorShape: row.followable ? Qt.PointingHandCursor : Qt.ArrowCursor }

    contentItem: RowLayout {
        spacing: 6

        Text {
            text: row.glyph
            font: row.font
            color: row.linkColour
        }
        Text {
            objectName: "eventLinkTitle"
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: row.font.pixelSize
            font.underline: row.hovered && row.followable
            color: row.followable ? row.linkColour : row.theme.primary
        }
        Text {
            objectName: "eventLinkDestination"
            visible: row.shownDestination !== ""
            text: row.shownDestination
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideMiddle
            Layout.maximumWidth: row.width / 2
            font.pixelSize: Metrics.caption
            color: Qt.rgba(row.theme.primary.r, row.theme.primary.g, row.theme.primary.b, 0.6)
        }
    }
    background: null
}
