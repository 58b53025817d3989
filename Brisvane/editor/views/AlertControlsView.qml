pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// "Alerts": keep the stored ones (listed), none, or the rows set here.
ColumnLayout {
    id: alerts
    required property AdvancedFieldsModel fields
    required property BrisvaneThemeColors theme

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

    Repeater {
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

    Repeater {
        model: alerts.fields.showsAlertRows ? alerts.fields.alertRows : null
        delegate: AlertRowView {
            Layout.fillWidth: true
            fields: alerts.fields
            theme: alerts.theme
        }
    }

    Button {
        objectName: "addAlert"
        visible: alerts.fields.showsAlertRows
        text: "Add alert"
        onClicked: alerts.fields.addAlert()
    }
}
