import QtQuick
import Brisvane

// The card's rounded ground behind a field or a group of fields: white at 4.5 %, radius 18
// unless a small field asks for less. Its edge stands 3:1 off the card in light and dark (the
// ground alone barely differs from the card in light), so the user sees where a field is.
Rectangle {
    id: panel
    required property ThemeColors theme

    objectName: "fieldEdge"
    radius: 18
    color: Qt.rgba(1, 1, 1, 0.045)
    border.width: 1.5
    border.color: Qt.rgba(panel.theme.primary.r, panel.theme.primary.g, panel.theme.primary.b, 0.55)
}
