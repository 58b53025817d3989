import QtQuick

// Clips what it holds to a rectangle with rounded corners, in every renderer. Qt Quick clips
// to rectangles, and the software renderer draws no shader masks, so the straight edges are
// this item's own clip and the corners are cut by rectangles turned every 15 degrees, each
// touching all four arcs: together they keep within a fifth of a point of them.
Item {
    id: rounded

    property real radius: 0
    // What is clipped, laid out in this item's coordinates.
    default property alias content: holder.data

    readonly property real cornerRadius: Math.max(0, Math.min(rounded.radius, rounded.width / 2, rounded.height / 2))

    // One cut: a rectangle turned by `angle` about the middle, as narrow as the arcs allow,
    // holding what it cuts turned back upright.
    component Cut: Item {
        id: cut
        required property real angle
        required property real areaWidth
        required property real areaHeight
        required property real corner
        default property alias content: upright.data

        readonly property real turn: cut.angle * Math.PI / 180
        // How far the rounded rectangle reaches from its middle along the cut's two axes.
        function reach(cos: real, sin: real): real {
            return (cut.areaWidth / 2 - cut.corner) * Math.abs(cos) + (cut.areaHeight / 2 - cut.corner) * Math.abs(sin)
                    + cut.corner
        }

        width: 2 * cut.reach(Math.cos(cut.turn), Math.sin(cut.turn))
        height: 2 * cut.reach(Math.sin(cut.turn), Math.cos(cut.turn))
        x: (cut.areaWidth - cut.width) / 2
        y: (cut.areaHeight - cut.height) / 2
        rotation: cut.angle
        clip: true

        Item {
            id: upright
            x: (cut.width - cut.areaWidth) / 2
            y: (cut.height - cut.areaHeight) / 2
            width: cut.areaWidth
            height: cut.areaHeight
            rotation: -cut.angle
        }
    }

    clip: true
    // Just short of opaque under the software renderer, which takes an opaque item's whole
    // rectangle as covered even where a turned clip cuts it away, and would leave what lies
    // under the cut corners unpainted.
    opacity: GraphicsInfo.api === GraphicsInfo.Software ? 0.999 : 1

    Cut {
        angle: 15
        areaWidth: rounded.width
        areaHeight: rounded.height
        corner: rounded.cornerRadius
        Cut {
            angle: 30
            areaWidth: rounded.width
            areaHeight: rounded.height
            corner: rounded.cornerRadius
            Cut {
                angle: 45
                areaWidth: rounded.width
                areaHeight: rounded.height
                corner: rounded.cornerRadius
                Cut {
                    angle: 60
                    areaWidth: rounded.width
                    areaHeight: rounded.height
                    corner: rounded.cornerRadius
                    Cut {
                        angle: 75
                        areaWidth: rounded.width
                        areaHeight: rounded.height
                        corner: rounded.cornerRadius
                        Item {
                            id: holder
                            width: rounded.width
                            height: rounded.height
                        }
                    }
                }
            }
        }
    }
}
