import QtQuick
import QtQuick.Controls
import Brisvane

// The frame of every settings page: the header, the tab picker and the selected tab's page.
// It also carries the sheet that adds a year start point and the alert that names a sky
// preset, each shown while its flag on the view is on.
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

    SegmentedControl {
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

    Popup {
        id: yearSheet
        objectName: "addYearStartPopup"
        modal: true
        // Takes the keyboard while it is open, so Tab goes round its controls.
        focus: true
        anchors.centerIn: Overlay.overlay
        width: 440
        height: 500
        padding: 0
        closePolicy: Popup.CloseOnEscape
        // Dims the panel behind the sheet; the style's own shade is barely there.
        Overlay.modal: Rectangle {
            objectName: "sheetScrim"
            color: Qt.rgba(0, 0, 0, 0.45)
        }
        // What had the keyboard as the sheet opened has it back when the sheet closes.
        property Item opener: null
        // Every presentation starts from an empty draft.
        onAboutToShow: {
            yearSheet.opener = frame.Window.activeFocusItem
            yearStartSheet.form.reset()
        }
        onClosed: {
            frame.view.isAddingYearEra = false
            if (yearSheet.opener)
                yearSheet.opener.forceActiveFocus(Qt.PopupFocusReason)
            yearSheet.opener = null
        }

        AddYearStartSheet {
            id: yearStartSheet
            anchors.fill: parent
            yearCountModel: frame.view.yearCountModel
            onDismiss: yearSheet.close()
        }
        PopupStart {
            popup: yearSheet
            start: yearStartSheet.firstField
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

    KeyboardFocusRing {
        scope: frame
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
        function onIsNamingPresetChanged() {
            frame.view.isNamingPreset = presetAlert.isNamingPreset
        }
        function onPresetNameChanged() {
            frame.view.presetName = presetAlert.presetName
        }
    }
}
