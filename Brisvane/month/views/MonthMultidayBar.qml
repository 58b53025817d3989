import QtQuick
import Brisvane

// One piece of a multi-day bar: a capsule in the event's colour with a soft halo of the
// same colour, titled when wide enough. Takes no pointer input. A spare piece (no width) draws
// nothing: its halo reaches past its frame and would leave a sliver where it last stood.
Item {
    id: bar
    required property string barId
    required property real frameX
    required property real frameY
    required property real frameWidth
    required property real frameHeight
    required property real barOpacity
    required property color capsuleColor
    required property color shadowColor
    // White or black, whichever reads on the bar's colour.
    required property color titleColor
    required property string title
    required property bool showsTitle
    required property real titleWidth

    objectName: "bar-" + barId
    visible: frameWidth > 0
    x: frameX
    y: frameY
    width: frameWidth
    height: frameHeight
    opacity: barOpacity

    Rectangle {
        anchors.fill: capsule
        anchors.margins: -2
        radius: 8
        color: bar.shadowColor
    }
    Rectangle {
        id: capsule
        objectName: "capsule"
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: MonthMetrics.barCapsuleHeight
        radius: MonthMetrics.barCapsuleHeight / 2
        color: bar.capsuleColor
    }
    Text {
        textFormat: Text.PlainText
        objectName: "barTitle"
        visible: bar.showsTitle
        width: bar.titleWidth
        height: parent.height
        leftPadding: MonthMetrics.barTitleInset
        rightPadding: MonthMetrics.barTitleInset
        verticalAlignment: Text.AlignVCenter
        text: bar.title
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: Metrics.callout
        font.bold: true
        color: bar.titleColor
    }
}
