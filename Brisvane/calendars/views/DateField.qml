import QtQuick
import QtQuick.Controls

// A date or time typed as text, in place of the platform's date picker. The owner checks the
// text; a refused one is replaced by the kept value through the `text` binding.
TextField {
    id: field
    signal committed(string text)

    selectByMouse: true
    implicitWidth: 104
    onEditingFinished: field.committed(field.text)
}
