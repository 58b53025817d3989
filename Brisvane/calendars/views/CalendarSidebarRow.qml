import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// One line of the sidebar: an account's caption, or a calendar's checkbox with its swatch,
// title and, when its items cannot be changed, a lock; its context menu opens the details.
Item {
    id: row
    required property int index
    required property int kind
    required property string identifier
    required property string title
    required property color swatchColor
    required property bool checked
    required property bool locked
    required property string menuTitle
    required property CalendarSidebarModel sidebar
    required property color secondaryColor
    required property color textColor

    readonly property bool isAccount: kind === CalendarRowModel.Account

    objectName: isAccount ? "account-" + title : "calendar-" + identifier
    implicitWidth: isAccount ? caption.implicitWidth : box.implicitWidth
    implicitHeight: isAccount ? caption.implicitHeight + caption.topPadding : box.implicitHeight

    Text {
        id: caption
        textFormat: Text.PlainText
        visible: row.isAccount
        width: parent.width
        // Groups stand 16 apart, their lines 9.
        topPadding: row.index > 0 ? 7 : 0
        text: row.title
        font.pixelSize: Metrics.caption
        color: row.secondaryColor
    }

    // The box at the left edge, then the swatch, title and lock, 7 apart. Its text names the
    // box for screen readers and keeps the style from centring the box in the row; the
    // content item draws the rest.
    CheckBox {
        id: box
        objectName: "visibility"
        visible: !row.isAccount
        width: parent.width
        text: row.title
        checked: row.checked
        padding: 0
        spacing: 7
        // The style's box and tick nearly vanish on the dark sidebar.
        indicator: CheckBoxIndicator {
            control: box
            edgeColor: row.secondaryColor
            fillColor: row.textColor
            markColor: row.textColor.hslLightness > 0.5 ? "black" : "white"
        }
        onToggled: {
            row.sidebar.setCalendarVisible(row.identifier, checked)
            checked = Qt.binding(() => row.checked)
        }
        contentItem: RowLayout {
            spacing: box.spacing
            CalendarSwatch {
                objectName: "swatch"
                Layout.leftMargin: box.indicator.width + box.spacing
                Layout.alignment: Qt.AlignVCenter
                color: row.swatchColor
            }
            Text {
                textFormat: Text.PlainText
                objectName: "title"
                Layout.fillWidth: true
                text: row.title
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: Metrics.callout
                color: row.textColor
            }
            LockGlyph {
                objectName: "lock"
                visible: row.locked
                color: row.secondaryColor
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        visible: !row.isAccount
        acceptedButtons: Qt.RightButton
        onClicked: menu.popup()
    }

    Menu {
        id: menu
        objectName: "contextMenu"
        MenuItem {
            id: infoItem
            objectName: "menuItem"
            text: row.menuTitle
            // The title names the calendar: the stock label would read it as markup.
            contentItem: Text {
                textFormat: Text.PlainText
                text: infoItem.text
                elide: Text.ElideRight
                font: infoItem.font
                color: infoItem.highlighted ? infoItem.palette.highlightedText : infoItem.palette.windowText
                verticalAlignment: Text.AlignVCenter
            }
            onTriggered: row.sidebar.editCalendar(row.identifier)
        }
    }
}
