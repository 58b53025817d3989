import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The invitations that wait for the user's answer, and the way to the desktop's calendar
// program that answers them. The list is rebuilt each time the inbox is shown.
Item {
    id: root
    required property InvitationInboxModel inbox
    property bool dark: false

    readonly property color secondaryColor: Qt.rgba(theme.primary.r, theme.primary.g, theme.primary.b, 0.55)

    width: 360
    height: 420

    Component.onCompleted: inbox.refresh()

    ThemeColors { id: theme; dark: root.dark }

    Rectangle {
        anchors.fill: parent
        color: theme.background
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 18
        spacing: 12

        Text {
            textFormat: Text.PlainText
            objectName: "heading"
            text: "Incoming invitations"
            font.pixelSize: Metrics.title2
            font.bold: true
            color: theme.primary
        }
        Text {
            textFormat: Text.PlainText
            objectName: "explanation"
            Layout.fillWidth: true
            text: "Pending invitations across your connected calendars. Events over a month in the past are hidden."
            wrapMode: Text.WordWrap
            font.pixelSize: Metrics.caption
            color: root.secondaryColor
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: list.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: list
                width: scroller.width
                spacing: 14

                Text {
                    textFormat: Text.PlainText
                    objectName: "authorizationLabel"
                    Layout.fillWidth: true
                    visible: !root.inbox.hasCalendarAccess
                    text: root.inbox.authorizationLabel
                    wrapMode: Text.WordWrap
                    color: theme.primary
                }
                Button {
                    objectName: "connectButton"
                    visible: !root.inbox.hasCalendarAccess
                    text: "Connect calendars"
                    onClicked: root.inbox.connectCalendars()
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "emptyText"
                    visible: root.inbox.hasCalendarAccess && root.inbox.invitations.count === 0
                    text: "No pending invitations."
                    color: root.secondaryColor
                }
                Repeater {
                    model: root.inbox.invitations
                    delegate: InvitationRow {
                        Layout.fillWidth: true
                        textColor: theme.primary
                        secondaryColor: root.secondaryColor
                    }
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            objectName: "footer"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: root.inbox.footerText
            font.pixelSize: Metrics.caption
            color: root.secondaryColor
        }
        Button {
            objectName: "openCalendarButton"
            visible: root.inbox.openButtonText.length > 0
            text: root.inbox.openButtonText
            onClicked: root.inbox.openCalendarProgram()
        }
        Text {
            textFormat: Text.PlainText
            objectName: "handoffError"
            Layout.fillWidth: true
            visible: root.inbox.hasHandoffError
            text: root.inbox.handoffError
            wrapMode: Text.WordWrap
            font.pixelSize: Metrics.caption
            color: "#ff3b30"
        }
    }
}
