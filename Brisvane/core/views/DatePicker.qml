import QtQuick
import QtQuick.Controls
import Brisvane

// A compact field showing a day in the locale's format; a click opens its month. `day` is the
// owner's ISO day ("2025-06-12"); `chosen` hands back the day picked, and the owner decides
// what the field shows next.
Button {
    id: field
    property string day
    // The zone "today" is read in; the system's when empty.
    property string timeZone
    // 1 Monday ... 7 Sunday; 0 for the locale's.
    property int weekStart: 0
    property string minimumDay
    property string maximumDay
    readonly property bool opened: popup.visible
    signal chosen(string day)

    text: picker.valueText
    // A press outside the open month closes it and goes no further, so a second click closes.
    onClicked: popup.open()

    DatePickerModel {
        id: picker
        objectName: "datePickerModel"
        value: field.day
        timeZone: field.timeZone
        weekStart: field.weekStart
        minimumDay: field.minimumDay
        maximumDay: field.maximumDay
        onChosen: day => {
            popup.close()
            field.chosen(day)
        }
    }

    Popup {
        id: popup
        objectName: "datePickerPopup"
        y: field.height + 4
        margins: 8
        padding: 8
        modal: true
        dim: false
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        // The popup lives in the window's overlay; it takes its field's colours, dark or light.
        palette: field.palette
        onAboutToShow: picker.reset()
        onClosed: field.forceActiveFocus()

        contentItem: DatePickerMonthGrid {
            picker: picker
            focus: true
            onCloseRequested: popup.close()
        }
    }
}
