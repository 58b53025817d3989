import QtQuick

// The ground and edge of a text field. The style's own edge is the window's colour darkened,
// lost on a dark sheet; this one stands at 3:1 or more against both the field and what is
// around it, in light and dark.
Rectangle {
    id: field
    implicitWidth: 120
    implicitHeight: 24
    radius: 3
    color: field.palette.base
    border.width: 1
    border.color: field.palette.placeholderText
}
