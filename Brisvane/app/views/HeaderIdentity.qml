import QtQuick
import QtQuick.Controls
import Brisvane

// The toolbar title: what the window shows, and on the day and month surfaces the way into
// the month's story (a click opens it, hovering previews it).
Item {
    id: header
    required property BrisvaneRootModel root
    property color primary: "black"
    property bool dark: false
    // Where hover positions are reported: the window's root content.
    property Item coordinateSpace: null

    readonly property bool opensStory: root.headerOpensStory
    readonly property bool lit: opensStory && hover.hovered

    implicitWidth: title.implicitWidth
    implicitHeight: 30

    Accessible.role: opensStory ? Accessible.Button : Accessible.StaticText
    Accessible.name: title.text
    Accessible.onPressAction: if (header.opensStory) header.root.openMonthStory()

    Text {
        id: title
        textFormat: Text.PlainText
        objectName: "headerTitle"
        anchors { left: parent.left; top: parent.top }
        text: header.root.headerTitle
        font.pixelSize: Metrics.display
        font.bold: true
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 17
        elide: Text.ElideRight
        maximumLineCount: 1
        width: Math.min(implicitWidth, header.width)
        color: header.lit ? (header.dark ? "white" : "black")
                          : Qt.rgba(header.primary.r, header.primary.g, header.primary.b, 0.55)
    }

    // The amber glow of a lit story title, loaded the first time one lights up.
    Loader {
        objectName: "headerTitleGlow"
        anchors.fill: title
        z: -1
        active: header.lit
        source: "TitleGlow.qml"
        onLoaded: item.source = title
    }

    HoverHandler {
        id: hover
        enabled: header.opensStory
        onPointChanged: if (hovered) report()
        onHoveredChanged: hovered ? report() : header.root.endMonthStoryHover()
        function report() {
            const space = header.coordinateSpace ? header.coordinateSpace : header
            const p = header.mapToItem(space, point.position.x, point.position.y)
            header.root.hoverMonthStory(p.x, p.y)
        }
    }
    TapHandler {
        enabled: header.opensStory
        onTapped: header.root.openMonthStory()
    }
    ToolTip.visible: opensStory && hover.hovered
    ToolTip.delay: 800
    ToolTip.text: opensStory ? "Read the story of this month" : ""
}
