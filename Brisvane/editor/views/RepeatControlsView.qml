pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// "Repeat": the choice, then by it the stored repeat, or the interval, the weekdays of a
// weekly repeat and how the repeat ends.
ColumnLayout {
    id: repeat
    required property AdvancedFieldsModel fields
    required property ThemeColors theme

    spacing: 9

    AdvancedPicker {
        objectName: "repeatPicker"
        Layout.fillWidth: true
        title: "Repeat"
        options: repeat.fields.repeatLabels
        current: repeat.fields.repeatIndex
        theme: repeat.theme
        onPicked: index => repeat.fields.setRepeatChoice(index)
    }

    Text {
        objectName: "repeatSummary"
        visible: repeat.fields.showsRepeatSummary
        text: repeat.fields.repeatSummary
        textFormat: Text.PlainText
        font.pixelSize: Metrics.caption
        color: repeat.theme.primary
        opacity: 0.7
    }

    RowLayout {
        visible: repeat.fields.showsStepper
        spacing: 8
        Label {
            objectName: "stepperLabel"
            text: repeat.fields.stepperLabel
            color: repeat.theme.primary
        }
        SpinBox {
            id: stepper
            objectName: "intervalStepper"
            from: repeat.fields.minimumInterval
            to: repeat.fields.maximumInterval
            stepSize: 1
            editable: true
            value: repeat.fields.interval
            onValueModified: {
                repeat.fields.setRepeatInterval(value)
                value = Qt.binding(() => repeat.fields.interval)
            }
        }
    }

    Row {
        objectName: "weekdayRow"
        visible: repeat.fields.showsWeekdays
        spacing: 5
        Repeater {
            model: repeat.fields.weekdayLabels
            delegate: CheckBox {
                id: weekday
                required property int index
                required property string modelData
                objectName: "weekday-" + weekday.modelData
                text: weekday.modelData
                font.pixelSize: Metrics.caption
                checked: repeat.fields.weekdayChecked[weekday.index] === true
                onToggled: {
                    repeat.fields.setWeekday(weekday.index, checked)
                    checked = Qt.binding(() => repeat.fields.weekdayChecked[weekday.index] === true)
                }
            }
        }
    }

    AdvancedPicker {
        objectName: "endPicker"
        Layout.fillWidth: true
        visible: repeat.fields.showsEndPicker
        title: "Ends"
        options: repeat.fields.endLabels
        current: repeat.fields.endIndex
        theme: repeat.theme
        onPicked: index => repeat.fields.setRepeatEnd(index)
    }

    RowLayout {
        visible: repeat.fields.showsEndDate
        spacing: 8
        Label {
            text: "Repeat through"
            color: repeat.theme.primary
        }
        DatePicker {
            id: endDate
            objectName: "repeatEndDate"
            day: repeat.fields.endDay
            timeZone: repeat.fields.effectiveZoneId
            onChosen: day => repeat.fields.setEndDay(day)
        }
    }

    TextField {
        id: count
        objectName: "repeatCount"
        visible: repeat.fields.showsCount
        implicitWidth: 120
        placeholderText: "Occurrences"
        text: repeat.fields.countText
        // What is not a number goes back to the count held.
        onEditingFinished: {
            repeat.fields.setCountText(count.text)
            count.text = Qt.binding(() => repeat.fields.countText)
        }
    }
}
