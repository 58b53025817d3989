import QtQuick
import Brisvane

// The weather mark of one lunation day near its cell's bottom-trailing corner: the rounded
// temperature above the hour's sky icon. Takes no pointer input. A spare stamp (no width)
// draws and says nothing.
Item {
    id: stamp
    required property string identifier
    required property real frameX
    required property real frameY
    required property real frameWidth
    required property real frameHeight
    required property string temperatureText
    required property string accessibilityLabel
    // The hour's sky art; none on a spare stamp.
    required property var sky
    required property color textColor

    objectName: identifier
    visible: frameWidth > 0
    x: frameX
    y: frameY
    width: frameWidth
    height: frameHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: accessibilityLabel

    Text {
        textFormat: Text.PlainText
        objectName: "temperature"
        anchors { top: parent.top; horizontalCenter: parent.horizontalCenter }
        text: stamp.temperatureText
        font.pixelSize: Metrics.stamp
        font.weight: Metrics.strong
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
