import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The card that creates, shows, edits and deletes one event. Collapsed it shows the title,
// the calendar and a one-line date; expanded it adds the times, the advanced fields, the
// place, the notes and the link. The bar at the bottom never scrolls away.
FocusScope {
    id: root
    required property EventEditorModel card
    required property ThemeColors theme

    readonly property real maximumHeight: 700
    // Dimmed and destructive text that still reads on the card in light and dark.
    readonly property color secondary: Qt.rgba(root.theme.primary.r, root.theme.primary.g, root.theme.primary.b, 0.7)
    readonly property color destructive: root.theme.dark ? "#ff6961" : "#d70015"

    objectName: "eventEditorCard"
    implicitWidth: 470
    implicitHeight: Math.min(root.maximumHeight, content.implicitHeight + actionBar.implicitHeight) + 16

    Keys.onEscapePressed: root.card.cancel()
    // The card is kept hidden for the next event: nothing it asked stays on screen, and the
    // next one starts at the title.
    onVisibleChanged: {
        if (!root.visible) {
            root.card.confirmingDelete = false
            notesLinks.declineConfirmation()
            urlLinks.declineConfirmation()
        } else {
            root.startAtTitle()
        }
    }
    Component.onCompleted: root.startAtTitle()

    // The caret in the title, its text selected, and no other part of the card keeping the
    // focus an earlier event left there. The card stays as collapsed as it was.
    function startAtTitle() {
        scroller.focus = true
        titleField.focus = true
        titleField.selectAll()
        // A title that kept the keyboard hears no change of focus, yet the card's reset forgot it.
        if (titleField.activeFocus)
            root.card.focusedField = EventEditorModel.Title
    }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: root.card.canSave && root.visible
        onActivated: root.card.save()
    }

    // Focus set by the card (a used suggestion, a tap on the date row or on the notes) moves
    // the keyboard there; the notes field exists only once the card is expanded.
    Connections {
        target: root.card
        function onViewStateReset() {
            root.startAtTitle()
            scroller.contentItem.contentY = 0
        }
        // A failed save says why at the end of the sections, which may lie out of sight.
        function onErrorMessageChanged() {
            if (root.card.hasError)
                Qt.callLater(root.revealError)
        }
        // The same message again, after the user scrolled it away.
        function onSaveRequested() { Qt.callLater(root.revealError) }
        function onFocusedFieldChanged() {
            if (root.card.focusedField === EventEditorModel.Time && !dateRow.activeFocus)
                dateRow.forceActiveFocus()
            else if (root.card.focusedField === EventEditorModel.Notes)
                Qt.callLater(root.focusNotes)
        }
    }
    EventLinksModel {
        id: notesLinks
        text: root.card.notes
    }
    EventLinksModel {
        id: urlLinks
        text: root.card.url
    }

    function focusNotes() {
        if (notesField.visible && !notesField.activeFocus)
            notesField.forceActiveFocus()
    }

    // The least scrolling that shows `item` whole, when it lies in the scrolling sections:
    // the control Tab reaches, the message of a failed save.
    function reveal(item: Item) {
        let inside = false
        for (let at = item; at && !inside; at = at.parent)
            inside = at === content
        if (!inside)
            return
        const view = scroller.contentItem as Flickable
        const top = item.mapToItem(content, 0, 0).y - 8
        const bottom = top + item.height + 16
        if (top < view.contentY)
            view.contentY = Math.max(0, top)
        else if (bottom > view.contentY + view.height)
            view.contentY = bottom - view.height
    }
    function revealError() {
        if (!errorText.visible)
            return
        // Laid out now: the message has only just been shown.
        content.ensurePolished()
        root.reveal(errorText)
    }
    readonly property Item keyboardItem: Window.activeFocusItem
    onKeyboardItemChanged: if (root.keyboardItem) root.reveal(root.keyboardItem)

    Rectangle {
        id: frame
        objectName: "cardFrame"
        anchors.fill: parent
        anchors.margins: 8
        radius: 20
        color: root.theme.background
        border.color: root.theme.gridLine
        border.width: 0.5
        clip: true

        ScrollView {
            id: scroller
            objectName: "editorScroller"
            anchors.top: parent.top
            // Scrolled sections pass under the outline, not over it.
            anchors.topMargin: 1
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: actionBar.top
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                id: content
                objectName: "editorSections"
                width: scroller.availableWidth
                spacing: 14

                // The header: title, calendar, suggestions and the date row.
                Rectangle {
                    objectName: "headerBlock"
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    implicitHeight: header.implicitHeight
                    radius: 18
                    color: Qt.rgba(1, 1, 1, 0.045)
                    border.color: Qt.rgba(1, 1, 1, 0.18)
                    border.width: 1

                    ColumnLayout {
                        id: header
                        anchors.left: parent.left
                        anchors.right: parent.right
                        spacing: 0
                        enabled: !root.card.isReadOnly

                        RowLayout {
                            Layout.fillWidth: true
                            Layout.leftMargin: 14
                            Layout.rightMargin: 14
                            Layout.topMargin: 13
                            Layout.bottomMargin: 13
                            spacing: 10

                            TextField {
                                id: titleField
                                objectName: "eventTitleField"
                                Layout.fillWidth: true
                                placeholderText: "New Event"
                                placeholderTextColor: root.secondary
                                text: root.card.title
                                font.pixelSize: 28
                                font.weight: Metrics.strong
                                color: root.theme.primary
                                background: null
                                leftPadding: 0
                                onTextEdited: root.card.title = text
                                onActiveFocusChanged: {
                                    if (activeFocus)
                                        root.card.focusedField = EventEditorModel.Title
                                    else if (root.card.focusedField === EventEditorModel.Title)
                                        root.card.focusedField = EventEditorModel.None
                                }
                                // Up and Down move through the suggestions or nowhere: left
                                // to the page, they scrolled the title out of sight.
                                Keys.onPressed: event => {
                                    event.accepted = root.card.handleSuggestionKey(event.key, event.modifiers)
                                        || event.key === Qt.Key_Up || event.key === Qt.Key_Down
                                }
                            }
                            RowLayout {
                                objectName: "readOnlyCalendar"
                                visible: root.card.isReadOnly
                                spacing: 5
                                CalendarSwatch {
                                    visible: root.card.hasCalendarSwatch
                                    color: root.card.calendarSwatch
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    text: root.card.sourceName
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                    color: root.secondary
                                    font.pixelSize: Metrics.body
                                }
                            }
                            EventCalendarPicker {
                                id: calendarPicker
                                objectName: "calendarPicker"
                                visible: !root.card.isReadOnly
                                Layout.preferredWidth: 144
                                calendars: root.card.calendarPicker
                                focusPolicy: Qt.TabFocus
                            }
                        }

                        PreviousEventSuggestionMenu {
                            Layout.fillWidth: true
                            Layout.bottomMargin: 6
                            visible: root.card.showsSuggestionMenu
                            card: root.card
                        }

                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 1
                            color: root.theme.gridLine
                            opacity: 0.35
                        }

                        // The one-line date; a tap opens the time section.
                        FocusScope {
                            id: dateRow
                            objectName: "compactDateRow"
                            Layout.fillWidth: true
                            implicitHeight: dateLine.implicitHeight + 26
                            activeFocusOnTab: false
                            onActiveFocusChanged: {
                                if (activeFocus)
                                    root.card.focusedField = EventEditorModel.Time
                                else if (root.card.focusedField === EventEditorModel.Time)
                                    root.card.focusedField = EventEditorModel.None
                            }
                            TapHandler {
                                onTapped: root.card.expand(EventEditorModel.Time)
                            }
                            RowLayout {
                                id: dateLine
                                anchors.fill: parent
                                anchors.leftMargin: 14
                                anchors.rightMargin: 14
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "dateTitle"
                                    text: root.card.dateTitle
                                    font.pixelSize: Metrics.body
                                    font.weight: Metrics.strong
                                    color: root.theme.primary
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "timeRange"
                                    text: root.card.timeRange
                                    font.pixelSize: Metrics.body
                                    font.weight: Metrics.strong
                                    color: root.theme.primary
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignRight
                                    text: root.card.detailSummary
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                    font.pixelSize: Metrics.body
                                    color: root.secondary
                                }
                            }
                        }

                        Rectangle {
                            visible: root.card.isExpanded
                            Layout.fillWidth: true
                            implicitHeight: 1
                            color: root.theme.gridLine
                            opacity: 0.35
                        }
                        EditorTimeSection {
                            objectName: "timeSection"
                            visible: root.card.isExpanded
                            Layout.alignment: Qt.AlignRight
                            Layout.margins: 14
                            card: root.card
                            theme: root.theme
                        }
                    }
                }

                // Collapsed: the way to the rest of the card.
                AbstractButton {
                    id: expandButton
                    objectName: "expandButton"
                    visible: !root.card.isExpanded
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    // A click hands the keyboard to the notes, so only Tab stops here.
                    focusPolicy: Qt.TabFocus
                    padding: 14
                    onClicked: root.card.expand(EventEditorModel.Notes)
                    background: EditorPanel { theme: root.theme }
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: "Location, Notes and URL"
                        color: root.secondary
                        font.pixelSize: Metrics.body
                    }
                }

                ColumnLayout {
                    id: expandedItems
                    objectName: "expandedItems"
                    visible: root.card.isExpanded
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    spacing: 14

                    AdvancedEventFields {
                        objectName: "advancedFields"
                        Layout.fillWidth: true
                        fields: root.card.advanced
                        theme: root.theme
                    }

                    EventLocationField {
                        Layout.fillWidth: true
                        field: root.card.location
                        theme: root.theme
                    }

                    // A read-only event's notes and link, each only when there is one.
                    LinkifiedEventText {
                        objectName: "readOnlyNotes"
                        visible: root.card.isReadOnly && root.card.notes !== ""
                        Layout.fillWidth: true
                        links: notesLinks
                        theme: root.theme
                    }
                    EventURLLink {
                        visible: root.card.isReadOnly && urlLinks.hasUrlLink
                        Layout.fillWidth: true
                        links: urlLinks
                        theme: root.theme
                    }

                    // Notes: three to six lines, then scrolling inside.
                    ScrollView {
                        id: notesScroller
                        visible: !root.card.isReadOnly
                        Layout.fillWidth: true
                        readonly property real lineHeight: notesField.font.pixelSize * 1.3
                        Layout.preferredHeight: Math.max(3, Math.min(6, notesField.lineCount)) * lineHeight + 28
                        background: EditorPanel { theme: root.theme }
                        TextArea {
                            id: notesField
                            objectName: "notesField"
                            // The ring on the ground, not round the scrolling text.
                            property Item focusRingArea: notesScroller
                            placeholderText: "Add Notes"
                            placeholderTextColor: root.secondary
                            text: root.card.notes
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            padding: 14
                            background: null
                            color: root.theme.primary
                            font.pixelSize: Metrics.body
                            onTextChanged: if (text !== root.card.notes) root.card.notes = text
                            // Tab goes on to the next field, as from every other one.
                            Keys.onTabPressed: notesField.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                            Keys.onBacktabPressed: notesField.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                            onActiveFocusChanged: {
                                if (activeFocus)
                                    root.card.focusedField = EventEditorModel.Notes
                                else if (root.card.focusedField === EventEditorModel.Notes)
                                    root.card.focusedField = EventEditorModel.None
                            }
                        }
                    }

                    DetectedEventLinks {
                        visible: !root.card.isReadOnly && (notesLinks.links.length > 0 || notesLinks.errorText !== "")
                        Layout.fillWidth: true
                        links: notesLinks
                        theme: root.theme
                    }

                    TextField {
                        id: urlField
                        objectName: "urlField"
                        visible: !root.card.isReadOnly
                        Layout.fillWidth: true
                        placeholderText: "Add URL"
                        placeholderTextColor: root.secondary
                        text: root.card.url
                        padding: 14
                        color: root.theme.primary
                        font.pixelSize: Metrics.body
                        background: EditorPanel { theme: root.theme }
                        onTextEdited: root.card.url = text
                    }
                    EventURLLink {
                        objectName: "editedUrlLink"
                        visible: !root.card.isReadOnly && urlLinks.hasUrlLink
                        Layout.fillWidth: true
                        links: urlLinks
                        theme: root.theme
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "readOnlyNotice"
                    visible: root.card.isReadOnly
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    text: "Read-only calendar"
                    color: root.secondary
                    font.pixelSize: Metrics.callout
                    font.weight: Metrics.strong
                }
                Text {
                    id: errorText
                    textFormat: Text.PlainText
                    objectName: "editorError"
                    visible: root.card.hasError
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    text: root.card.errorMessage
                    wrapMode: Text.WordWrap
                    color: root.destructive
                    font.pixelSize: Metrics.callout
                    font.weight: Metrics.strong
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "suggestionError"
                    visible: root.card.hasSuggestionError
                    Layout.alignment: Qt.AlignHCenter
                    text: root.card.suggestionError
                    wrapMode: Text.WordWrap
                    color: root.secondary
                    font.pixelSize: Metrics.callout
                }
                Item { implicitHeight: 2 }
            }
        }

        EditorActionBar {
            id: actionBar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            card: root.card
            theme: root.theme
            destructive: root.destructive
        }
    }

    KeyboardFocusRing {
        scope: root
        // 3:1 or more against the card in light and dark.
        ringColor: root.theme.accent
    }

    DeleteEventDialog {
        card: root.card
        theme: root.theme
        destructive: root.destructive
    }
    LinkConfirmDialog {
        links: notesLinks
        theme: root.theme
    }
    LinkConfirmDialog {
        links: urlLinks
        theme: root.theme
    }
}
