import QtQuick
import QtQuick.Window
import Brisvane

// A plain placeholder until the month grid: the lunation of the selected day.
Window {
    id: window
    required property LunationPlaceholder lunation

    title: "Brisvane"
    minimumWidth: 1120
    minimumHeight: 760
    width: 1120
    height: 760
    visible: true
    color: theme.background

    BrisvaneThemeColors { id: theme; dark: true }

    Column {
        anchors.centerIn: parent
        spacing: 14

        BrisvaneMoonDisc {
            objectName: "moonDisc"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 180
            height: 180
            isFullMoon: window.lunation.phaseEmoji === "🌕"
            visible: window.lunation.hasLunation && hasPicture
        }
        Text {
            objectName: "phaseEmoji"
            anchors.horizontalCenter: parent.horizontalCenter
            text: window.lunation.phaseEmoji
            font.pixelSize: 56
        }
        Text {
            objectName: "moonName"
            anchors.horizontalCenter: parent.horizontalCenter
            text: window.lunation.hasLunation ? window.lunation.moonName : "No lunation for this day"
            color: theme.primary
            font.pixelSize: 34
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "lunationLine"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: window.lunation.hasLunation
            text: "Moon " + window.lunation.moonNumber + " · day " + window.lunation.currentDay
                  + " of " + window.lunation.lunationLength
            color: theme.primary
            opacity: 0.75
            font.pixelSize: 18
        }
        Text {
            objectName: "selectedDate"
            anchors.horizontalCenter: parent.horizontalCenter
            text: window.lunation.selectedDate
            color: theme.primary
            opacity: 0.5
            font.pixelSize: 14
        }
        Text {
            objectName: "error"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: text.length > 0
            text: window.lunation.error
            color: "#ff8a80"
            font.pixelSize: 14
        }
    }
}
