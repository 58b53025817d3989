import QtQuick
import Brisvane

// Lays the light of a glass lens over a panel of the same corner radius; place it filling the
// panel. It has no size of its own and lets every press and hover through.
Item {
    id: root
    property real cornerRadius: 0

    GlassLensPainting {
        objectName: "glassLensPainting"
        cornerRadius: root.cornerRadius
        panelSize: Qt.size(root.width, root.height)
    }
}
