import QtQuick
import Qt5Compat.GraphicalEffects

// The amber glow behind a story title under the pointer.
Glow {
    radius: 6
    samples: 13
    color: Qt.rgba(1, 0.76, 0.25, 0.9)
}
