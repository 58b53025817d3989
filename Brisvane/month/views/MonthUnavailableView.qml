import QtQuick
import QtQuick.Controls
import Brisvane

// What stands in the grid's place when the selected day has no lunation: why, and a way to
// load the month again (or a spinner while it loads).
Item {
    id: view
    required property MonthGridModel grid
    required property color textColor
    required property color secondaryColor

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 420)
        spacing: 10

        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: "☾✦"
            font.pixelSize: Metrics.glyph
            color: view.secondaryColor
            Accessible.ignored: true
        }
        Text {
            textFormat: Text.PlainText
            objectName: "unavailableTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: view.grid.unavailableTitle
            font.pixelSize: Metrics.heading
            font.weight: Metrics.strong
            color: view.textColor
        }
        Text {
            textFormat: Text.PlainText
            objectName: "unavailableDescription"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: view.grid.unavailableDescription
            font.pixelSize: Metrics.body
            color: view.secondaryColor
        }
        BusyIndicator {
            objectName: "loadingSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: view.grid.showsSpinner
            running: visible
        }
        Button {
            objectName: "tryAgainButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !view.grid.showsSpinner
            text: "Try again"
            onClicked: view.grid.tryAgain()
        }
    }
}
