pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// "Alerts": keep the stored ones (listed), none, or the rows set here.
ColumnLayout {
    id: alerts
    required property AdvancedFieldsModel fields
    required property ThemeColors theme

    spacing: 9

    AdvancedPicker {
        objectName: "alertPicker"
        Layout.fillWidth: true
        title: "Alerts"
        options: alerts.fields.alertChoiceLabels
        current: alerts.fields.alertChoiceIndex
        theme: alerts.theme
        onPicked: index => alerts.fields.setAlertChoice(index)
    }

    // Its own column: a layout does not survive its repeater's rows going away mid-arrange.
    Column {
        id: keptColumn
        Layout.fillWidth: true
        visible: keptColumnRepeater.count > 0
        spacing: 9
        Repeater {
            id: keptColumnRepeater
            model: alerts.fields.showsKeptAlerts ? alerts.fields.keptAlertLines : []
            delegate: Text {
                id: kept
                required property string modelData
                objectName: "keptAlert"
                text: kept.modelData
                textFormat: Text.PlainText
                font.pixelSize: Metrics.caption
                color: alerts.theme.primary
                opacity: 0.7
            }
        }
    }

    // Its own column: a layout does not survive its repeater's rows going away mid-arrange.
    Column {
        id: rowColumn
        Layout.fillWidth: true
        visible: rowColumnRepeater.count > 0
        spacing: 9
        Repeater {
            id: rowColumnRepeater
            model: alerts.fields.showsAlertRows ? alerts.fields.alertRows : null
            delegate: AlertRowView {
                width: parent ? parent.width : 0
                fields: alerts.fields
                theme: alerts.theme
            }
        }
    }

    Button {
        id: addAlert
        objectName: "addAlert"
        visible: alerts.fields.showsAlertRows
        text: "Add alert"
        onClicked: alerts.fields.addAlert()
    }
}
