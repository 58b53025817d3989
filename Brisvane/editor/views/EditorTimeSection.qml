import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// All Day, Starts and Ends, shown and edited as wall-clock values in the editor's zone; the
// card's state does every date rule, so nothing here turns a date into another zone.
GridLayout {
    id: section
    required property EventEditorModel card
    required property ThemeColors theme

    columns: 2
    columnSpacing: 16
    rowSpacing: 12

    CheckBox {
        id: allDay
        objectName: "allDayToggle"
        Layout.columnSpan: 2
        Layout.alignment: Qt.AlignRight
        text: "All Day"
        checked: section.card.allDay
        onToggled: {
            section.card.allDay = checked
            checked = Qt.binding(() => section.card.allDay)
        }
    }

    Label {
        Layout.alignment: Qt.AlignRight | Qt.AlignBaseline
        text: "Starts:"
        opacity: 0.7
    }
    EditorDateTimeFields {
        objectName: "startsPicker"
        Layout.alignment: Qt.AlignRight
        accessibleName: "Starts"
        theme: section.theme
        day: section.card.startDay
        hour: section.card.startHour
        minute: section.card.startMinute
        showsTime: !section.card.allDay
        timeZone: section.card.timeZone
        onDayPicked: day => section.card.pickStartDay(day)
        onTimePicked: (hour, minute) => section.card.pickStartTime(hour, minute)
    }

    Label {
        Layout.alignment: Qt.AlignRight | Qt.AlignBaseline
        text: "Ends:"
        opacity: 0.7
    }
    EditorDateTimeFields {
        objectName: "endsPicker"
        Layout.alignment: Qt.AlignRight
        accessibleName: "Ends"
        theme: section.theme
        day: section.card.endDay
        hour: section.card.endHour
        minute: section.card.endMinute
        showsTime: !section.card.allDay
        timeZone: section.card.timeZone
        onDayPicked: day => section.card.pickEndDay(day)
        onTimePicked: (hour, minute) => section.card.pickEndTime(hour, minute)
    }
}
