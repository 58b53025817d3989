import QtQuick
import QtQuick.Window

Window {
    title: "Brisvane"
    minimumWidth: 1120
    minimumHeight: 760
    width: 1120
    height: 760
    visible: true
}
