pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The desktop sky's settings page. No tab leads here; it is kept whole so the sky can be
// given a page again without new work.
ScrollView {
    id: tab
    objectName: "skyTab"
    required property BrisvaneBackgroundModel backgroundModel
    // The preset-name alert's state; the settings view holds it and carries the alert.
    property bool isNamingPreset: false
    property string presetName: ""

    readonly property SkyTabModel sky: SkyTabModel {
        backgroundModel: tab.backgroundModel
    }

    // A segmented picker's choices: each title with its index as the value.
    function choicesOf(titles: list<string>): var {
        const choices = []
        for (let i = 0; i < titles.length; ++i)
            choices.push({title: titles[i], value: i})
        return choices
    }

    contentWidth: tab.availableWidth

    Column {
        x: 22
        width: tab.availableWidth - 44
        spacing: 16
        bottomPadding: 22

        SettingsSection {

            width: parent.width
            objectName: "skyBackgroundSection"
            title: "Background"
            RowLayout {
                width: parent.width
                Label { text: "Source" }
                SegmentedControl {
                    objectName: "skySource"
                    Layout.fillWidth: true
                    label: "Source"
                    choices: tab.choicesOf(tab.sky.sourceTitles)
                    selectedIndex: tab.sky.sourceIndex
                    onPicked: value => tab.sky.sourceIndex = value
                }
            }
        }

        SettingsSection {

            width: parent.width
            objectName: "skyPointsSection"
            title: "Color points"
            visible: tab.sky.isCustom
            Repeater {
                model: tab.sky.points
                delegate: SkyPointRow {
                    required property var modelData
                    sky: tab.sky
                    point: modelData
                }
            }
            Button {
                objectName: "addSkyPoint"
                text: "Add color point"
                leftPadding: 28
                onClicked: tab.sky.addPoint()
                SettingsGlyph {
                    name: "plus.circle.fill"
                    color: parent.palette.highlight
                    anchors.verticalCenter: parent.verticalCenter
                    x: 9
                }
            }
            RowLayout {
                width: parent.width
                Label { text: "Contrast" }
                Slider {
                    objectName: "skyContrast"
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    value: tab.sky.contrast
                    onMoved: tab.sky.contrast = value
                }
            }
            RowLayout {
                width: parent.width
                Label { text: "Texture" }
                Slider {
                    objectName: "skyTexture"
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    value: tab.sky.texture
                    onMoved: tab.sky.texture = value
                }
            }
        }

        SettingsSection {

            width: parent.width
            objectName: "skyStarsSection"
            title: "Stars"
            RowLayout {
                width: parent.width
                Label { text: "Starfield" }
                SegmentedControl {
                    objectName: "skyStarfield"
                    Layout.fillWidth: true
                    label: "Starfield"
                    choices: tab.choicesOf(tab.sky.starfieldTitles)
                    selectedIndex: tab.sky.starfieldIndex
                    onPicked: value => tab.sky.starfieldIndex = value
                }
            }
        }

        SettingsSection {

            width: parent.width
            objectName: "skyTravelersSection"
            title: "Sky travelers"
            // Custom colours make a still sky: the travellers belong to the dynamic one.
            enabled: !tab.sky.isCustom
            Switch {
                objectName: "skyShootingStars"
                text: "Shooting stars"
                checked: tab.sky.showsShootingStars
                onToggled: tab.sky.showsShootingStars = checked
            }
            Switch {
                objectName: "skyRavens"
                text: "Hugin & Munin"
                checked: tab.sky.showsRavens
                onToggled: tab.sky.showsRavens = checked
            }
        }

        SettingsSection {

            width: parent.width
            objectName: "skyWeatherSection"
            title: "Weather layer"
            enabled: !tab.sky.isCustom
            Switch {
                objectName: "skyWeatherEffects"
                text: "Weather animations"
                checked: tab.sky.showsWeatherEffects
                onToggled: tab.sky.showsWeatherEffects = checked
            }
        }

        SettingsSection {

            width: parent.width
            objectName: "skyAccentsSection"
            title: "Season accents"
            ColorWell {
                objectName: "skySumarAccent"
                title: "Sumar accent"
                color: tab.sky.sumarAccent
                onPicked: (chosen) => tab.sky.sumarAccent = chosen
            }
            ColorWell {
                objectName: "skyWinterAccent"
                title: "Winter accent"
                color: tab.sky.winterAccent
                onPicked: (chosen) => tab.sky.winterAccent = chosen
            }
        }

        SettingsSection {

            width: parent.width
            objectName: "skyPresetsSection"
            title: "Presets"
            Repeater {
                model: tab.sky.presets
                delegate: RowLayout {
                    id: presetRow
                    required property var modelData
                    objectName: "skyPresetRow"
                    width: parent.width
                    Button {
                        objectName: "applySkyPreset"
                        Layout.fillWidth: true
                        flat: true
                        text: presetRow.modelData.name
                        contentItem: Label {
                            text: presetRow.modelData.name
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                        }
                        onClicked: tab.sky.applyPreset(presetRow.modelData.id)
                    }
                    TrashButton {
                        objectName: "deleteSkyPreset"
                        visible: !presetRow.modelData.isBuiltIn
                        onClicked: tab.sky.deletePreset(presetRow.modelData.id)
                    }
                }
            }
            Button {
                objectName: "saveSkyPreset"
                text: "Save current preset"
                leftPadding: 28
                onClicked: {
                    tab.presetName = ""
                    tab.isNamingPreset = true
                }
                SettingsGlyph {
                    name: "plus.circle.fill"
                    color: parent.palette.highlight
                    anchors.verticalCenter: parent.verticalCenter
                    x: 9
                }
            }
        }
    }
}
