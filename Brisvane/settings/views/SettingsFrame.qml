pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Brisvane

// The frame of every settings page: the header, the tab picker and the selected tab's page.
// Only the page on show is built. The frame also carries the sheet that adds a year start
// point and the alert that names a sky preset, each shown while its view flag is on.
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
        YearTab {
            yearCountModel: frame.view.yearCountModel
            selectedDayKey: frame.view.model.selectedDayKey
            onAddStartPoint: frame.view.isAddingYearEra = true
        }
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

    // A new sheet each time, so a cancelled draft never comes back.
    Popup {
        id: yearSheet
        objectName: "addYearStartPopup"
        modal: true
        anchors.centerIn: Overlay.overlay
        width: 440
        height: 500
        padding: 0
        closePolicy: Popup.CloseOnEscape
        onClosed: frame.view.isAddingYearEra = false

        Loader {
            anchors.fill: parent
            active: yearSheet.visible
            sourceComponent: yearStartSheet
        }
    }
    Component {
        id: yearStartSheet
        AddYearStartSheet {
            yearCountModel: frame.view.yearCountModel
            onDismiss: yearSheet.close()
        }
    }
    Connections {
        target: frame.view
        function onIsAddingYearEraChanged() {
            if (frame.view.isAddingYearEra)
                yearSheet.open()
            else
                yearSheet.close()
        }
    }

    PresetNameAlert {
        id: presetAlert
        anchors.fill: parent
        backgroundModel: frame.view.backgroundModel
    }
    // Both ways: the view opens the alert and starts its name; the alert ends it and edits it.
    Binding {
        target: presetAlert
        property: "isNamingPreset"
        value: frame.view.isNamingPreset
    }
    Binding {
        target: presetAlert
        property: "presetName"
        value: frame.view.presetName
    }
    Connections {
        target: presetAlert
        function onIsNamingPresetChanged() { frame.view.isNamingPreset = presetAlert.isNamingPreset }
        function onPresetNameChanged() { frame.view.presetName = presetAlert.presetName }
    }
}
