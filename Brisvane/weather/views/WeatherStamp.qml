import QtQuick
import Brisvane

// The weather of one forecast hour, in the month grid and in the schedule: the rounded
// temperature above the hour's sky icon, 40 by 54 points. It never reacts; clicks and drags go
// to what lies beneath.
Item {
    id: stamp
    property string temperatureText
    property string accessibleName
    property color textColor: "gray"
    // The hour's sky art (a HourlyWeatherArt value); none draws no icon.
    property var sky

    width: ScheduleMetrics.weatherStampWidth
    height: ScheduleMetrics.weatherStampHeight
    Accessible.name: stamp.accessibleName
    Accessible.role: Accessible.StaticText

    Text {
        textFormat: Text.PlainText
        objectName: "temperature"
        anchors { top: parent.top; horizontalCenter: parent.horizontalCenter }
        text: stamp.temperatureText
        font.pixelSize: Metrics.stamp
        font.bold: true
        color: stamp.textColor
    }
    HourlyWeatherIcon {
        objectName: "skyIcon"
        anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter }
        width: ScheduleMetrics.weatherIconSize
        height: ScheduleMetrics.weatherIconSize
        art: stamp.sky
        reduceMotion: DesktopSettings.reduceMotion
        Accessible.ignored: true
    }
}
