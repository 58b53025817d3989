import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The floating search panel: the query, the range of days, the progress and the found
// occurrences. Its state is the calendar model's; closing and choosing go to the window.
FocusScope {
    id: panel
    required property SearchPanelModel search

    readonly property color textColor: theme.primary
    readonly property color secondaryColor: Qt.rgba(theme.primary.r, theme.primary.g, theme.primary.b, 0.55)

    width: 470
    height: 580
    focus: true

    Keys.onEscapePressed: search.close()

    Component.onCompleted: {
        search.begin()
        queryField.forceActiveFocus()
        // The kept query is selected, so typing starts a new one.
        queryField.selectAll()
    }

    ThemeColors { id: theme; dark: panel.search.dark }

    // This desktop has no system glass: the ultra-thin material's translucent fill, with a
    // hairline edge so the panel reads against the calendar.
    Rectangle {
        objectName: "glass"
        anchors.fill: parent
        radius: 24
        color: panel.search.glassFill
        border.width: 1
        border.color: theme.gridLine
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 18
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                objectName: "heading"
                text: "Search results"
                font.pixelSize: Metrics.body
                font.weight: Metrics.strong
                color: panel.textColor
            }
            Item { Layout.fillWidth: true }
            AbstractButton {
                objectName: "closeButton"
                implicitWidth: 20
                implicitHeight: 20
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: "\u2715"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: panel.secondaryColor
                }
                ToolTip.visible: hovered
                ToolTip.text: "Close search"
                Accessible.name: "Close search"
                onClicked: panel.search.close()
            }
        }

        TextField {
            id: queryField
            objectName: "queryField"
            Layout.fillWidth: true
            placeholderText: "Search calendar events"
            Accessible.name: "Search calendar events"
            text: panel.search.query
            onTextEdited: {
                stateArea.highlightedRow = -1
                panel.search.query = text
            }
            onAccepted: panel.search.searchNow()
            Keys.onDownPressed: stateArea.moveHighlight(1)
            Keys.onUpPressed: stateArea.moveHighlight(-1)
            // With no highlighted result, Return goes on to the field and searches.
            Keys.onReturnPressed: event => { event.accepted = stateArea.openHighlighted() }
            Keys.onEnterPressed: event => { event.accepted = stateArea.openHighlighted() }
        }

        RowLayout {
            spacing: 10
            Label { text: "From"; font.pixelSize: Metrics.subheadline }
            DateField {
                objectName: "fromField"
                font.pixelSize: Metrics.subheadline
                text: panel.search.fromText
                onCommitted: value => panel.search.fromText = value
            }
            Label { text: "Through"; font.pixelSize: Metrics.subheadline }
            DateField {
                objectName: "throughField"
                font.pixelSize: Metrics.subheadline
                text: panel.search.throughText
                onCommitted: value => panel.search.throughText = value
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Button {
                objectName: "earlierButton"
                text: "Earlier years"
                font.pixelSize: Metrics.subheadline
                onClicked: panel.search.expand(-4)
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "laterButton"
                text: "Later years"
                font.pixelSize: Metrics.subheadline
                onClicked: panel.search.expand(4)
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: theme.gridLine
        }

        SearchStateArea {
            id: stateArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            search: panel.search
            textColor: panel.textColor
            secondaryColor: panel.secondaryColor
        }
    }

    KeyboardFocusRing {
        scope: panel
    }
}
