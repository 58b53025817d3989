import QtQuick
import Brisvane

// The caption over the first cell of a week row: the row's moon relation (or its ISO week
// under the Gregorian preview) on a raised tab. Takes no pointer input; hidden from
// accessibility.
CornerTab {
    id: caption
    required property ThemeColors theme
    required property color secondaryColor
    required property int row
    required property string text
    required property real frameX
    required property real frameY
    required property real frameWidth
    required property real frameHeight

    objectName: "caption-" + row
    x: frameX
    y: frameY
    width: frameWidth
    height: frameHeight
    roundsBottomLeading: false
    radius: MonthMetrics.captionCornerRadius
    fillColor: theme.background
    strokeColor: theme.gridLine
    strokeWidth: 0.5
    Accessible.ignored: true

    Text {
        textFormat: Text.PlainText
        objectName: "captionText"
        anchors.fill: parent
        leftPadding: MonthMetrics.captionTextInset
        rightPadding: MonthMetrics.captionTextInset
        verticalAlignment: Text.AlignVCenter
        text: caption.text
        maximumLineCount: 1
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        font.pixelSize: Metrics.subheadline
        font.weight: Metrics.emphasis
        color: caption.secondaryColor
    }
}
