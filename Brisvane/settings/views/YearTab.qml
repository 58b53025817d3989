import QtQuick
import Brisvane

// The Year tab: the year-count page over the window's year count, reckoned on the day
// selected in the main window; "Add start point" presents the view's add sheet.
YearCountPage {
    id: tab
    required property SettingsView view

    objectName: "yearTab"
    yearCountModel: tab.view.yearCountModel
    selectedDayKey: tab.view.model.selectedDayKey
    onAddStartPoint: tab.view.isAddingYearEra = true
}
