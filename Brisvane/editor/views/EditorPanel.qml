import QtQuick

// The card's rounded ground behind a group of fields: white at 4.5 %, radius 18.
Rectangle {
    radius: 18
    color: Qt.rgba(1, 1, 1, 0.045)
}
