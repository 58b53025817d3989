import QtQuick
import Brisvane

// The frame of every settings page: the header, the tab picker and the selected tab's page.
Item {
    id: frame
    required property SettingsView view

    objectName: "settingsFrame"

    readonly property var pageFiles: ({
        "calendar": "CalendarTab.qml",
        "year": "YearTab.qml",
        "weather": "WeatherTab.qml",
        "icon": "IconTab.qml",
        "account": "AccountTab.qml"
    })

    Text {
        id: header
        objectName: "settingsHeader"
        x: 22
        y: 12
        text: "Settings"
        textFormat: Text.PlainText
        font.pixelSize: Metrics.title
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
        property string shown

        // Only the page on show is built; it gets the view as it is made.
        function show(name: string) {
            if (name === page.shown)
                return
            page.shown = name
            page.setSource(Qt.resolvedUrl(frame.pageFiles[name]), {"view": frame.view})
        }

        anchors.top: tabs.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        Component.onCompleted: page.show(frame.view.page)
    }

    Connections {
        target: frame.view
        function onSelectedTabChanged() {
            page.show(frame.view.page)
        }
    }
}
