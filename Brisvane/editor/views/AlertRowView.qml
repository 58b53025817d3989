import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// One alert being set: its timing, then minutes from the start or a date and time in the
// section's zone.
ColumnLayout {
    id: row
    required property AdvancedFieldsModel fields
    required property ThemeColors theme
    required property string alertId
    required property int timingIndex
    required property bool editsDate
    required property string minutesText
    required property string minutesCaption
    required property string day
    required property int hour
    required property int minute

    objectName: "alertRow"
    spacing: 6

    RowLayout {
        AdvancedPicker {
            objectName: "alertTiming"
            title: "Alert"
            options: row.fields.alertTimingLabels
            current: row.timingIndex
            theme: row.theme
            onPicked: index => row.fields.setAlertTiming(row.alertId, index)
        }
        ToolButton {
            id: removeAlert
            objectName: "removeAlert"
            text: "\u2296"
            flat: true
            Accessible.name: "Remove this draft alert"
            onClicked: row.fields.removeAlert(row.alertId)
        }
    }

    RowLayout {
        visible: row.editsDate
        Label {
            text: "Alert date"
            color: row.theme.primary
        }
        DatePicker {
            id: alertDate
            objectName: "alertDate"
            day: row.day
            timeZone: row.fields.effectiveZoneId
            onChosen: day => row.fields.setAlertDay(row.alertId, day)
        }
        SpinBox {
            id: alertHour
            objectName: "alertHour"
            from: 0
            to: 23
            editable: true
            value: row.hour
            onValueModified: {
                row.fields.setAlertTime(row.alertId, value, row.minute)
                value = Qt.binding(() => row.hour)
            }
        }
        SpinBox {
            id: alertMinute
            objectName: "alertMinute"
            from: 0
            to: 59
            editable: true
            value: row.minute
            onValueModified: {
                row.fields.setAlertTime(row.alertId, row.hour, value)
                value = Qt.binding(() => row.minute)
            }
        }
    }

    RowLayout {
        visible: !row.editsDate
        TextField {
            id: minutes
            objectName: "alertMinutes"
            implicitWidth: 90
            placeholderText: "Minutes"
            text: row.minutesText
            onEditingFinished: {
                row.fields.setAlertMinutes(row.alertId, minutes.text)
                minutes.text = Qt.binding(() => row.minutesText)
            }
        }
        Label {
            objectName: "alertMinutesCaption"
            text: row.minutesCaption
            color: row.theme.primary
            opacity: 0.7
        }
    }
}
