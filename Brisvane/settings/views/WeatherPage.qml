pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Brisvane

// Local weather: the weather model's status with its actions, the next hours, what is sent
// and where the data comes from. Draws the weather model; keeps nothing of its own.
ScrollView {
    id: page
    required property BrisvaneAmbientModel weather
    required property BrisvaneModel calendar
    signal linkActivated(url url)

    readonly property WeatherTabModel tabModel: WeatherTabModel {
        weather: page.weather
        calendar: page.calendar
    }

    // The tab it is, as the frame names it.
    readonly property string title: "Weather"

    objectName: "weatherTab"
    contentWidth: availableWidth

    Column {
        x: 22
        width: page.availableWidth - 44
        spacing: 16
        bottomPadding: 22

        SettingsSection {
            objectName: "localSkySection"
            width: parent.width
            title: "Local sky"

            Row {
                spacing: 9
                Text {
                    objectName: "conditionMark"
                    visible: page.tabModel.hasSnapshot
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.tabModel.conditionMark
                    textFormat: Text.PlainText
                    font.pixelSize: Metrics.body
                }
                // The location mark, drawn while there is no current weather.
                Rectangle {
                    objectName: "locationMark"
                    visible: !page.tabModel.hasSnapshot
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    radius: 7
                    color: "transparent"
                    border.color: page.palette.windowText
                    border.width: 1.5
                    Rectangle {
                        anchors.centerIn: parent
                        width: 4
                        height: 4
                        radius: 2
                        color: page.palette.windowText
                    }
                }
                Text {
                    objectName: "weatherStatus"
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.tabModel.statusSummary
                    textFormat: Text.PlainText
                    font.pixelSize: Metrics.body
                    color: page.palette.windowText
                }
            }
            Text {
                objectName: "cacheLine"
                visible: page.tabModel.hasSnapshot
                text: page.tabModel.cacheLine
                textFormat: Text.PlainText
                font.pixelSize: Metrics.body
                color: page.tabModel.cacheStale ? "orange" : page.palette.placeholderText
            }
            Button {
                objectName: "useWeatherButton"
                text: page.tabModel.refreshTitle
                onClicked: page.tabModel.useOrRefresh()
            }
            // Weather needs a position: the user says yes here before the first one is asked for.
            Column {
                objectName: "locationConsent"
                visible: page.tabModel.askingConsent
                width: parent.width
                spacing: 6
                Text {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: page.tabModel.consentQuestion
                    textFormat: Text.PlainText
                    font.pixelSize: Metrics.body
                    color: page.palette.windowText
                }
                Row {
                    spacing: 8
                    Button {
                        objectName: "allowLocationButton"
                        text: page.tabModel.consentAllow
                        onClicked: page.tabModel.allowLocation()
                    }
                    Button {
                        objectName: "declineLocationButton"
                        text: page.tabModel.consentDecline
                        onClicked: page.tabModel.declineLocation()
                    }
                }
            }
            DestructiveButton {
                objectName: "clearCacheButton"
                visible: page.tabModel.hasSnapshot
                text: "Clear weather cache"
                onClicked: page.tabModel.clearCache()
            }
            DestructiveButton {
                objectName: "turnOffButton"
                visible: page.tabModel.enabled
                text: "Turn off local weather"
                onClicked: page.tabModel.turnOff()
            }
        }

        SettingsSection {
            objectName: "nextHoursSection"
            visible: page.tabModel.hours.length > 0
            width: parent.width
            title: "Next hours"

            ScrollView {
                objectName: "nextHours"
                width: parent.width
                height: strip.implicitHeight
                contentWidth: strip.implicitWidth
                Row {
                    id: strip
                    spacing: 18
                    Repeater {
                        objectName: "hourCells"
                        model: page.tabModel.hours
                        delegate: WeatherHourCell {
                            id: hourCell
                            required property var modelData
                            hour: hourCell.modelData
                        }
                    }
                }
            }
        }

        SettingsSection {
            objectName: "privacySection"
            width: parent.width
            title: "Privacy"
            Text {
                objectName: "weatherPrivacy"
                width: parent.width
                wrapMode: Text.WordWrap
                text: page.tabModel.privacyText
                textFormat: Text.PlainText
                font.pixelSize: Metrics.body
                color: page.palette.placeholderText
            }
        }

        SettingsSection {
            objectName: "sourceSection"
            width: parent.width
            title: "Source"
            Repeater {
                model: page.tabModel.sourceLinks
                delegate: SettingsLink {
                    id: sourceLink
                    required property var modelData
                    required property int index
                    objectName: "sourceLink" + sourceLink.index
                    text: sourceLink.modelData.title
                    onActivated: page.linkActivated(sourceLink.modelData.url)
                }
            }
        }
    }
}
