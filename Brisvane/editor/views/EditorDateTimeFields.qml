import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// A day with optional hour and minute fields. It only reports what was picked; the owner
// decides what it shows next, so a refused value springs back. Each field stands on the card's
// own field ground, whose edge reads on the card: the style's frame does not in light.
RowLayout {
    id: fields
    required property ThemeColors theme
    property string day
    property int hour
    property int minute
    property bool showsTime: true
    property string timeZone
    property string accessibleName
    signal dayPicked(string day)
    signal timePicked(int hour, int minute)

    spacing: 4

    DatePicker {
        id: dayField
        objectName: "day"
        day: fields.day
        timeZone: fields.timeZone
        Accessible.name: fields.accessibleName
        background: EditorPanel { theme: fields.theme; radius: 6 }
        onChosen: day => fields.dayPicked(day)
    }
    SpinBox {
        id: hourField
        objectName: "hour"
        visible: fields.showsTime
        Layout.preferredWidth: 72
        from: 0
        to: 23
        editable: true
        value: fields.hour
        wrap: true
        Accessible.name: fields.accessibleName + " hour"
        background: EditorPanel { theme: fields.theme; radius: 6 }
        textFromValue: (value, locale) => String(value).padStart(2, "0")
        valueFromText: (text, locale) => Number.fromLocaleString(Qt.locale("C"), text)
        onValueModified: {
            fields.timePicked(value, fields.minute)
            value = Qt.binding(() => fields.hour)
        }
    }
    Label {
        visible: fields.showsTime
        text: ":"
    }
    SpinBox {
        id: minuteField
        objectName: "minute"
        visible: fields.showsTime
        Layout.preferredWidth: 72
        from: 0
        to: 59
        editable: true
        value: fields.minute
        wrap: true
        Accessible.name: fields.accessibleName + " minute"
        background: EditorPanel { theme: fields.theme; radius: 6 }
        textFromValue: (value, locale) => String(value).padStart(2, "0")
        valueFromText: (text, locale) => Number.fromLocaleString(Qt.locale("C"), text)
        onValueModified: {
            fields.timePicked(fields.hour, value)
            value = Qt.binding(() => fields.minute)
        }
    }
}
