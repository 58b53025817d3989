pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Brisvane

// The Calendar tab: appearance, week start, moon colour, weather in the day timeline, whose
// calendars are used, the calendars and reminder lists shown, and About. Every control writes through the view.
ScrollView {
    id: tab
    required property SettingsView view

    objectName: "calendarTab"
    contentWidth: availableWidth

    Column {
        x: 22
        width: tab.availableWidth - 44
        spacing: 16
        bottomPadding: 22

        SettingsSection {
            width: parent.width
            title: "Appearance"
            SegmentedControl {
                objectName: "appearancePicker"
                width: parent.width
                label: "Appearance"
                choices: tab.view.appearanceChoices
                selectedIndex: tab.view.appearanceIndex
                onPicked: value => tab.view.appearance.selection = value
            }
            CheckBox {
                id: gregorianBox
                objectName: "gregorianButtonBox"
                text: "Gregorian button"
                checked: tab.view.showGregorianButton
                onToggled: tab.view.showGregorianButton = gregorianBox.checked
                indicator: CheckBoxIndicator { control: gregorianBox }
            }
            Text {
                text: "Pressing Space will show Gregorian dates."
                textFormat: Text.PlainText
                font.pixelSize: Metrics.caption
                color: tab.palette.placeholderText
            }
        }

        SettingsSection {
            width: parent.width
            title: "Week"
            SegmentedControl {
                objectName: "weekStartPicker"
                width: parent.width
                label: "Week starts"
                choices: tab.view.weekStartChoices
                selectedIndex: tab.view.weekStartIndex
                onPicked: value => tab.view.weekStart = value
            }
        }

        SettingsSection {
            width: parent.width
            title: "What color is the moon?"
            SegmentedControl {
                objectName: "moonColorPicker"
                width: parent.width
                label: "Moon color"
                choices: tab.view.moonColorChoices
                selectedIndex: tab.view.moonColorIndex
                onPicked: value => tab.view.fullMoonHueRaw = value
            }
        }

        SettingsSection {
            width: parent.width
            title: "Day timeline"
            Switch {
                id: weatherSwitch
                objectName: "showWeatherSwitch"
                text: "Weather card and hour marks"
                checked: tab.view.showWeather
                onToggled: tab.view.showWeather = weatherSwitch.checked
            }
        }

        SettingsSection {
            width: parent.width
            title: "Visible calendars"
            // Brisvane's own store or the desktop's; picking one reopens the windows on it.
            Column {
                objectName: "calendarStoreRow"
                width: parent.width
                spacing: 4
                visible: tab.view.storeChoice !== null && tab.view.storeChoice.rowShown
                Text {
                    text: "Calendars"
                    textFormat: Text.PlainText
                    font.pixelSize: Metrics.body
                    color: tab.palette.text
                }
                SegmentedControl {
                    objectName: "calendarStorePicker"
                    width: parent.width
                    label: "Calendars"
                    enabled: tab.view.storeChoice !== null && !tab.view.storeChoice.forced
                    choices: tab.view.storeChoice !== null ? tab.view.storeChoice.choices : []
                    selectedIndex: tab.view.storeChoice !== null ? tab.view.storeChoice.selectedIndex : -1
                    onPicked: value => tab.view.storeChoice.choose(value)
                }
                Text {
                    objectName: "calendarStoreForced"
                    visible: tab.view.storeChoice !== null && tab.view.storeChoice.forced
                    text: "Set by BRISVANE_CALENDAR_STORE."
                    textFormat: Text.PlainText
                    font.pixelSize: Metrics.caption
                    color: tab.palette.placeholderText
                }
            }
            Repeater {
                model: tab.view.eventCalendars
                delegate: CalendarVisibilityRow {
                    id: eventRow
                    required property var modelData
                    calendar: eventRow.modelData
                    onToggledTo: visible => tab.view.setEventCalendarVisible(eventRow.modelData.id, visible)
                }
            }
            CalendarAccessRow {
                objectName: "calendarAccessRow"
                width: parent.width
                visible: !tab.view.hasCalendarAccess
                message: "Calendar access is disabled."
                onRequested: tab.view.requestCalendarAccess()
            }
        }

        SettingsSection {
            width: parent.width
            title: "Reminders"
            Repeater {
                model: tab.view.reminderCalendars
                delegate: CalendarVisibilityRow {
                    id: reminderRow
                    required property var modelData
                    calendar: reminderRow.modelData
                    onToggledTo: visible => tab.view.setReminderCalendarVisible(reminderRow.modelData.id, visible)
                }
            }
            // No reminders program of this desktop is known to show the lists in use here.
            Text {
                objectName: "reminderNote"
                visible: tab.view.hasReminderAccess
                width: parent.width
                wrapMode: Text.WordWrap
                text: "Use Plus to create a reminder."
                textFormat: Text.PlainText
                font.pixelSize: Metrics.body
                color: tab.palette.placeholderText
            }
            CalendarAccessRow {
                objectName: "reminderAccessRow"
                width: parent.width
                visible: !tab.view.hasReminderAccess
                message: "Reminder access is disabled."
                onRequested: tab.view.requestReminderAccess()
            }
        }

        AboutSection {
            width: parent.width
            view: tab.view
        }
    }
}
