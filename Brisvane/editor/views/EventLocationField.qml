pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The location row of the event editor card: the location text, suggestions of the place
// search under it while the user types, and the lookup's message.
Item {
    id: root
    required property LocationFieldModel field
    required property ThemeColors theme
    readonly property color secondaryColor: Qt.rgba(root.theme.primary.r, root.theme.primary.g, root.theme.primary.b, 0.7)

    implicitWidth: 320
    implicitHeight: column.implicitHeight

    EditorPanel {
        id: ground
        anchors.fill: parent
        theme: root.theme
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 14

            TextField {
                id: entry
                objectName: "locationText"
                // The ring goes round the whole row: the text itself has no frame.
                property Item focusRingArea: ground
                Layout.fillWidth: true
                placeholderText: "Location"
                placeholderTextColor: root.secondaryColor
                font.pixelSize: Metrics.body
                color: root.theme.primary
                background: null
                padding: 0
                enabled: !root.field.readOnly
                text: root.field.text
                onTextEdited: root.field.text = text
                onActiveFocusChanged: root.field.focused = activeFocus
                // Before the field's own handling (the default priority): arrows, Return and
                // Escape work the list while it shows, and pass on otherwise.
                Keys.onPressed: event => { event.accepted = root.field.handleKey(event.key, event.modifiers) }
                // A popover closes on Escape by a window shortcut, which goes before any key
                // press: claim the key while the list has a use for it.
                Keys.onShortcutOverride: event => { event.accepted = root.field.takesKey(event.key, event.modifiers) }
            }

            BusyIndicator {
                objectName: "locationResolving"
                visible: root.field.resolving
                running: visible
                implicitWidth: 16
                implicitHeight: 16
            }
        }

        ListView {
            id: list
            objectName: "locationSuggestions"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(list.contentHeight, 200)
            visible: root.field.showsList
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.field.suggestions
            Accessible.role: Accessible.List
            Accessible.name: "Place suggestions from GeoNames"
            ScrollBar.vertical: ScrollBar {}

            delegate: AbstractButton {
                id: row
                required property int index
                required property var modelData
                objectName: "locationSuggestion-" + row.index
                width: ListView.view.width
                focusPolicy: Qt.NoFocus
                hoverEnabled: false
                leftPadding: 14
                rightPadding: 14
                topPadding: 8
                bottomPadding: 8
                Accessible.name: row.modelData.title
                background: Rectangle {
                    color: row.index === root.field.highlighted
                           ? Qt.rgba(root.theme.primary.r, root.theme.primary.g, root.theme.primary.b, 0.08)
                           : "transparent"
                }
                contentItem: ColumnLayout {
                    spacing: 3
                    Text {
                        objectName: "locationSuggestionTitle"
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: row.modelData.title
                        elide: Text.ElideRight
                        font.pixelSize: Metrics.callout
                        font.weight: Metrics.strong
                        color: root.theme.primary
                    }
                    Text {
                        objectName: "locationSuggestionSubtitle"
                        Layout.fillWidth: true
                        visible: row.modelData.subtitle !== ""
                        textFormat: Text.PlainText
                        text: row.modelData.subtitle
                        elide: Text.ElideRight
                        font.pixelSize: Metrics.caption
                        color: root.secondaryColor
                    }
                }
                onClicked: root.field.choose(row.index)
            }
        }

        Text {
            objectName: "locationMessage"
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.bottomMargin: 10
            visible: root.field.hasMessage
            textFormat: Text.PlainText
            text: root.field.message
            wrapMode: Text.WordWrap
            font.pixelSize: Metrics.caption
            color: root.secondaryColor
        }
    }

    Connections {
        target: root.field
        // Choosing a row gives up the keyboard; the card may also hand it to the field.
        function onFocusedChanged() {
            if (!root.field.focused && entry.activeFocus)
                entry.focus = false
            else if (root.field.focused && !entry.activeFocus)
                entry.forceActiveFocus()
        }
        // The least scrolling that shows the marked row.
        function onHighlightedChanged() {
            if (root.field.highlighted >= 0 && root.field.highlighted < list.count)
                list.positionViewAtIndex(root.field.highlighted, ListView.Contain)
        }
    }
}
