pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The Year tab's page over a year-count model: the era years are counted from, its year on
// the calendar's selected day, the user's own start points, and the button that asks for the
// add sheet.
ScrollView {
    id: tab
    objectName: "yearCountPage"
    required property YearCountModel yearCountModel
    // The calendar's selected day ("yyyy-MM-dd"); every year label is reckoned on it.
    required property string selectedDayKey
    // "Add start point": the settings view presents the add sheet.
    signal addStartPoint()

    readonly property YearTabModel rows: YearTabModel {
        yearCountModel: tab.yearCountModel
        selectedDayKey: tab.selectedDayKey
    }

    contentWidth: tab.availableWidth

    Column {
        x: 22
        width: tab.availableWidth - 44
        spacing: 16
        bottomPadding: 22

        SettingsSection {

            width: parent.width
            objectName: "yearSelectedSection"
            title: "Selected"
            RowLayout {
                width: parent.width
                Label { text: "Year count" }
                Item { Layout.fillWidth: true }
                ComboBox {
                    objectName: "yearCountPicker"
                    Accessible.name: "Year count"
                    implicitContentWidthPolicy: ComboBox.WidestText
                    model: tab.rows.eras
                    textRole: "label"
                    valueRole: "id"
                    currentIndex: tab.rows.selectedIndex
                    onActivated: tab.rows.selectedID = currentValue
                }
            }
            Label {
                objectName: "selectedYearLabel"
                text: tab.rows.selectedYearLabel
                textFormat: Text.PlainText
                font.pixelSize: Metrics.title2
                font.bold: true
            }
            Label {
                objectName: "selectedExplanation"
                width: parent.width
                text: tab.rows.selectedExplanation
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                opacity: 0.65
            }
        }

        SettingsSection {

            width: parent.width
            title: "Add"
            Button {
                objectName: "addStartPointButton"
                text: "Add start point"
                icon.width: 0
                leftPadding: 28
                onClicked: tab.addStartPoint()
                SettingsGlyph {
                    name: "plus.circle.fill"
                    color: parent.palette.highlight
                    anchors.verticalCenter: parent.verticalCenter
                    x: 9
                }
            }
        }

        SettingsSection {

            width: parent.width
            objectName: "yearCustomSection"
            title: "Custom"
            visible: tab.rows.customEras.length > 0
            Repeater {
                model: tab.rows.customEras
                delegate: RowLayout {
                    id: row
                    required property var modelData
                    objectName: "customEraRow"
                    width: parent.width
                    ColumnLayout {
                        spacing: 2
                        Label {
                            objectName: "customEraLabel"
                            text: row.modelData.label
                            textFormat: Text.PlainText
                            font.bold: true
                        }
                        Label {
                            objectName: "customEraYear"
                            text: row.modelData.yearLabel
                            textFormat: Text.PlainText
                            opacity: 0.65
                        }
                    }
                    Item { Layout.fillWidth: true }
                    TrashButton {
                        objectName: "deleteCustomEra"
                        onClicked: tab.rows.deleteCustomEra(row.modelData.id)
                    }
                }
            }
        }
    }
}
