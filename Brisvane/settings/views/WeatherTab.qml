import QtQuick
import Brisvane

// The Weather tab over the window's weather and calendar models.
WeatherPage {
    id: tab
    required property SettingsView view

    weather: tab.view.ambientModel
    calendar: tab.view.model
    onLinkActivated: url => tab.view.openLink(url)
}
