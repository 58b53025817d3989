import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The lower part of the search panel: the access prompt, the error, the hint, or the status
// line with the found occurrences.
ColumnLayout {
    id: area
    required property SearchPanelModel search
    required property color textColor
    required property color secondaryColor

    // The result the query field's Down and Up have moved to; -1 for none.
    property int highlightedRow: -1

    function moveHighlight(step) {
        if (area.search.area !== SearchPanelModel.Results || list.count === 0)
            return
        highlightedRow = Math.max(-1, Math.min(list.count - 1, highlightedRow + step))
        if (highlightedRow >= 0)
            list.positionViewAtIndex(highlightedRow, ListView.Contain)
    }

    // Opens the highlighted result as a click would; false when none is highlighted.
    function openHighlighted() {
        if (area.search.area !== SearchPanelModel.Results || highlightedRow < 0 || highlightedRow >= list.count)
            return false
        area.search.select(highlightedRow)
        return true
    }

    spacing: 12

    Text {
        textFormat: Text.PlainText
        objectName: "authorizationLabel"
        visible: area.search.area === SearchPanelModel.AccessPrompt
        text: area.search.authorizationLabel
        color: area.secondaryColor
    }
    Button {
        objectName: "connectButton"
        visible: area.search.area === SearchPanelModel.AccessPrompt
        text: "Connect calendars on this computer"
        onClicked: area.search.connectCalendars()
    }

    Text {
        textFormat: Text.PlainText
        objectName: "errorText"
        Layout.fillWidth: true
        visible: area.search.area === SearchPanelModel.Error
        text: area.search.searchError
        wrapMode: Text.WordWrap
        color: "#ff3b30"
    }

    Text {
        textFormat: Text.PlainText
        objectName: "hintText"
        visible: area.search.area === SearchPanelModel.Hint
        text: "Find events in your visible calendars."
        color: area.secondaryColor
    }

    RowLayout {
        objectName: "statusLine"
        Layout.fillWidth: true
        visible: area.search.area === SearchPanelModel.Results
        Text {
            textFormat: Text.PlainText
            objectName: "countText"
            text: area.search.countText
            font.pixelSize: Metrics.caption
            color: area.secondaryColor
        }
        Item { Layout.fillWidth: true }
        BusyIndicator {
            visible: area.search.isSearching
            running: visible
            implicitWidth: 16
            implicitHeight: 16
        }
        Text {
            textFormat: Text.PlainText
            objectName: "progressText"
            visible: area.search.isSearching
            text: area.search.progressText
            font.pixelSize: Metrics.caption
            font.family: "monospace"
            color: area.secondaryColor
            Accessible.name: area.search.progressAccessibleName
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "noMatchesText"
        visible: area.search.area === SearchPanelModel.Results && area.search.showsNoMatches
        text: "No matching events between these dates."
        color: area.secondaryColor
    }

    ListView {
        id: list
        objectName: "resultList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: area.search.area === SearchPanelModel.Results
        clip: true
        spacing: 4
        model: area.search.results
        delegate: SearchResultRow {
            width: ListView.view.width
            textColor: area.textColor
            secondaryColor: area.secondaryColor
            isHighlighted: index === area.highlightedRow
            onClicked: area.search.select(index)
        }
        ScrollBar.vertical: ScrollBar {}
    }

    // Keeps the rest at the top when there is no list.
    Item {
        Layout.fillHeight: true
        visible: area.search.area !== SearchPanelModel.Results
    }

    Connections {
        target: area.search
        function onScrollRequested(row) { list.positionViewAtIndex(row, ListView.Beginning) }
    }
}
