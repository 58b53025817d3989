import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brisvane

// The pop-up button that chooses a calendar by identifier; every item carries the
// calendar's swatch. Enabled only when there is something to choose.
ComboBox {
    id: picker
    required property CalendarPickerModel calendars

    model: calendars
    textRole: "title"
    valueRole: "identifier"
    currentIndex: calendars.selectedIndex
    enabled: calendars.count > 0
    Accessible.name: "Calendar"

    onActivated: index => {
        calendars.choose(index)
        currentIndex = Qt.binding(() => picker.calendars.selectedIndex)
    }

    contentItem: RowLayout {
        spacing: 6
        CalendarSwatch {
            Layout.leftMargin: 8
            visible: picker.currentIndex >= 0
            color: picker.calendars.selectedColor
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: picker.displayText
            elide: Text.ElideRight
            color: picker.palette.buttonText
            font: picker.font
        }
    }

    delegate: ItemDelegate {
        id: option
        required property int index
        required property string title
        required property color swatchColor

        // The popup's list follows the highlighted entry and is as wide as the picker.
        width: ListView.view ? ListView.view.width : 0
        highlighted: ListView.isCurrentItem
        contentItem: RowLayout {
            spacing: 6
            CalendarSwatch { color: option.swatchColor }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: option.title
                elide: Text.ElideRight
                font: picker.font
                color: option.highlighted ? option.palette.highlightedText : option.palette.text
            }
        }
    }
}
