pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The advanced section of the event editor card. A read-only draft gets its summaries;
// any other the repeat, alert and zone controls, "Show as" and the scope of the change.
// Organizer and invitees follow in both.
Rectangle {
    id: root
    required property AdvancedFieldsModel fields
    required property ThemeColors theme

    implicitWidth: column.implicitWidth + 28
    implicitHeight: column.implicitHeight + 28
    radius: 18
    color: Qt.rgba(1, 1, 1, 0.045)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 16

        // Its own column: a layout does not survive its repeater's rows going away mid-arrange.
        Column {
            id: summaryColumn
            Layout.fillWidth: true
            visible: summaryColumnRepeater.count > 0
            spacing: 16
            Repeater {
                id: summaryColumnRepeater
                model: root.fields.summaryRows
                delegate: AdvancedSummaryRow {
                    id: summary
                    required property var modelData
                    objectName: "summary-" + summary.modelData.label
                    width: parent ? parent.width : 0
                    label: summary.modelData.label
                    value: summary.modelData.value
                    theme: root.theme
                }
            }
        }

        RepeatControlsView {
            Layout.fillWidth: true
            visible: root.fields.showsControls
            fields: root.fields
            theme: root.theme
        }
        AlertControlsView {
            Layout.fillWidth: true
            visible: root.fields.showsControls
            fields: root.fields
            theme: root.theme
        }
        TimeZoneControlsView {
            Layout.fillWidth: true
            visible: root.fields.showsControls
            fields: root.fields
            theme: root.theme
        }

        AdvancedPicker {
            objectName: "availabilityPicker"
            Layout.fillWidth: true
            visible: root.fields.showsControls && root.fields.showsAvailabilityPicker
            title: "Show as"
            options: root.fields.availabilityLabels
            current: root.fields.availabilityIndex
            theme: root.theme
            onPicked: index => root.fields.setAvailability(index)
        }
        AdvancedSummaryRow {
            objectName: "availabilitySummary"
            Layout.fillWidth: true
            visible: root.fields.showsControls && !root.fields.showsAvailabilityPicker
            label: "Show as"
            value: root.fields.availabilitySummary
            theme: root.theme
        }
        AdvancedPicker {
            objectName: "scopePicker"
            Layout.fillWidth: true
            visible: root.fields.showsControls && root.fields.showsScopePicker
            title: "Apply changes to"
            options: root.fields.scopeLabels
            current: root.fields.scopeIndex
            theme: root.theme
            onPicked: index => root.fields.setScope(index)
        }

        Rectangle {
            objectName: "organizerDivider"
            Layout.fillWidth: true
            implicitHeight: 1
            visible: root.fields.showsOrganizer
            color: root.theme.gridLine
        }
        AdvancedSummaryRow {
            objectName: "organizer"
            Layout.fillWidth: true
            visible: root.fields.showsOrganizer
            label: "Organizer"
            value: root.fields.organizer
            theme: root.theme
        }

        Text {
            objectName: "inviteesTitle"
            visible: root.fields.showsInvitees
            text: "Invitees"
            font.pixelSize: Metrics.body
            font.weight: Metrics.strong
            color: root.theme.primary
        }
        // Its own column: a layout does not survive its repeater's rows going away mid-arrange.
        Column {
            id: inviteeColumn
            Layout.fillWidth: true
            visible: inviteeColumnRepeater.count > 0
            spacing: 16
            Repeater {
                id: inviteeColumnRepeater
                model: root.fields.attendees
                delegate: TextEdit {
                    id: invitee
                    required property string modelData
                    objectName: "invitee"
                    width: parent ? parent.width : 0
                    text: invitee.modelData
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: Metrics.callout
                    color: root.theme.primary
                }
            }
        }
    }
}
