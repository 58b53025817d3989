import QtQuick
import Brisvane

// One hour of the next-hours strip: its time, its sky and its temperature.
Column {
    id: cell
    required property var hour

    spacing: 4

    Text {
        objectName: "hourTime"
        anchors.horizontalCenter: parent.horizontalCenter
        text: cell.hour.timeText
        textFormat: Text.PlainText
        font.pixelSize: Metrics.stamp
        font.bold: true
        color: cell.palette.windowText
    }
    HourlyWeatherIcon {
        objectName: "hourSky"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        height: 40
        art: cell.hour.art
        reduceMotion: DesktopSettings.reduceMotion
        Accessible.name: cell.hour.title
    }
    Text {
        objectName: "hourTemperature"
        anchors.horizontalCenter: parent.horizontalCenter
        text: cell.hour.temperatureText
        textFormat: Text.PlainText
        font.pixelSize: Metrics.callout
        font.bold: true
        color: cell.palette.windowText
    }
}
