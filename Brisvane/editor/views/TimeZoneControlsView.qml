pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQml.Models
import Brisvane

// "Time zone": keep the stored zone, float in local time, or name a zone, typed or picked
// from the known ones that contain the typed text.
ColumnLayout {
    id: zone
    required property AdvancedFieldsModel fields
    required property ThemeColors theme

    spacing: 7

    AdvancedPicker {
        objectName: "zonePicker"
        Layout.fillWidth: true
        title: "Time zone"
        options: zone.fields.zoneChoiceLabels
        current: zone.fields.zoneChoiceIndex
        theme: zone.theme
        onPicked: index => zone.fields.setZoneChoice(index)
    }

    Text {
        objectName: "keptZone"
        visible: zone.fields.showsKeptZone
        text: zone.fields.keptZoneLine
        textFormat: Text.PlainText
        font.pixelSize: Metrics.caption
        color: zone.theme.primary
        opacity: 0.7
    }

    RowLayout {
        visible: zone.fields.showsZoneField
        TextField {
            id: zoneField
            objectName: "zoneField"
            Layout.fillWidth: true
            placeholderText: "City or time-zone identifier"
            text: zone.fields.zoneIdentifier
            onTextEdited: zone.fields.setZoneIdentifier(text)
        }
        Button {
            id: zoneMenuButton
            objectName: "zoneMenuButton"
            text: "Choose"
            onClicked: menu.open()

            Menu {
                id: menu
                objectName: "zoneMenu"
                MenuItem {
                    objectName: "currentZone"
                    text: zone.fields.currentZoneItem
                    onTriggered: zone.fields.chooseCurrentZone()
                }
                MenuSeparator {}
                Instantiator {
                    model: zone.fields.matchingZones
                    delegate: MenuItem {
                        id: match
                        required property string modelData
                        objectName: "zoneMatch"
                        text: match.modelData
                        onTriggered: zone.fields.setZoneIdentifier(match.modelData)
                    }
                    onObjectAdded: (index, object) => menu.insertItem(index + 2, object)
                    onObjectRemoved: (index, object) => menu.removeItem(object)
                }
            }
        }
    }
}
