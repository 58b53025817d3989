import QtQuick
import QtQuick.Controls

// A borderless delete button showing only the trash symbol, in the destructive red.
ToolButton {
    id: button
    flat: true
    Accessible.name: "Delete"
    contentItem: SettingsGlyph {
        name: "trash"
        color: button.enabled ? "#D93025" : button.palette.mid
    }
}
