import QtQuick
import QtQuick.Controls
import Brisvane

// The question of the first start on a desktop that keeps calendars: its own or Brisvane's.
// Closed unanswered, it comes again at the next start.
Dialog {
    id: question
    required property CalendarStoreChoice choice

    objectName: "storeChoiceQuestion"
    title: "Use your desktop's calendars?"
    modal: true
    anchors.centerIn: Overlay.overlay
    width: 440
    visible: question.choice !== null && question.choice.asking
    focus: true
    closePolicy: Popup.CloseOnEscape
    onClosed: if (question.choice !== null && question.choice.asking) question.choice.dismiss()

    Label {
        objectName: "storeChoiceMessage"
        textFormat: Text.PlainText
        text: "Brisvane can show and edit the calendars of GNOME Calendar, Evolution and your online accounts, and their alarms ring even while Brisvane is closed. Or it can keep its own calendars apart."
        wrapMode: Text.WordWrap
        width: question.availableWidth
    }
    footer: DialogButtonBox {
        Button {
            id: keepOwn
            objectName: "keepOwnCalendars"
            text: "Keep Brisvane's Own"
            onClicked: question.choice.choose("local")
        }
        Button {
            objectName: "useDesktopCalendars"
            text: "Use Desktop Calendars"
            highlighted: true
            onClicked: question.choice.choose("desktop")
        }
    }

    // Return at once keeps things as they are: the other choice closes every window.
    PopupKeyboard {
        popup: question
        start: keepOwn
    }
}
