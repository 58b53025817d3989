pragma ComponentBehavior: Bound

import QtQuick
import Brisvane

// The frame of every settings page: the header, the tab picker and the selected tab's page.
// Only the page on show is built.
Item {
    id: frame
    required property SettingsView view

    objectName: "settingsFrame"

    Text {
        id: header
        objectName: "settingsHeader"
        x: 22
        y: 12
        text: "Settings"
        textFormat: Text.PlainText
        font.pixelSize: Metrics.heading
        font.bold: true
        color: frame.palette.windowText
    }

    SettingsSegments {
        id: tabs
        objectName: "settingsTabs"
        label: "Settings section"
        anchors.horizontalCenter: parent.horizontalCenter
        y: header.y + header.height + 10
        width: Math.min(620, frame.width - 44)
        choices: frame.view.tabSegments
        selectedIndex: frame.view.selectedSegment
        onPicked: value => frame.view.selectedTab = value
    }

    Loader {
        id: page
        objectName: "settingsPage"
        anchors.top: tabs.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: {
            switch (frame.view.page) {
            case "year":
                return yearTab
            case "weather":
                return weatherTab
            case "icon":
                return iconTab
            case "account":
                return accountTab
            }
            return calendarTab
        }
    }

    Component {
        id: calendarTab
        CalendarTab { view: frame.view }
    }
    Component {
        id: yearTab
        YearTab { view: frame.view }
    }
    Component {
        id: weatherTab
        WeatherTab { view: frame.view }
    }
    Component {
        id: iconTab
        IconTab { view: frame.view }
    }
    Component {
        id: accountTab
        AccountTab { view: frame.view }
    }
}
