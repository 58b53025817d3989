import QtQuick

// The two symbols of the settings pages, drawn as strokes like the toolbar's.
Canvas {
    id: glyph
    required property string name
    property color color: "black"

    implicitWidth: 14
    implicitHeight: 14
    antialiasing: true

    onNameChanged: glyph.requestPaint()
    onColorChanged: glyph.requestPaint()
    onWidthChanged: glyph.requestPaint()
    onHeightChanged: glyph.requestPaint()

    onPaint: {
        const ctx = glyph.getContext("2d")
        ctx.reset()
        const s = Math.min(glyph.width, glyph.height)
        ctx.translate((glyph.width - s) / 2, (glyph.height - s) / 2)
        ctx.scale(s / 14, s / 14)
        ctx.strokeStyle = glyph.color
        ctx.fillStyle = glyph.color
        ctx.lineWidth = 1.3
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        if (glyph.name === "trash") {
            ctx.beginPath()
            ctx.moveTo(2, 3.5); ctx.lineTo(12, 3.5)
            ctx.moveTo(5.5, 3.5); ctx.lineTo(5.5, 1.8); ctx.lineTo(8.5, 1.8); ctx.lineTo(8.5, 3.5)
            ctx.moveTo(3.3, 3.5); ctx.lineTo(4, 12.5); ctx.lineTo(10, 12.5); ctx.lineTo(10.7, 3.5)
            ctx.moveTo(5.8, 5.8); ctx.lineTo(5.8, 10.3)
            ctx.moveTo(8.2, 5.8); ctx.lineTo(8.2, 10.3)
            ctx.stroke()
        } else if (glyph.name === "plus.circle.fill") {
            ctx.beginPath()
            ctx.arc(7, 7, 6.5, 0, 2 * Math.PI)
            ctx.fill()
            ctx.strokeStyle = "white"
            ctx.lineWidth = 1.6
            ctx.beginPath()
            ctx.moveTo(7, 4); ctx.lineTo(7, 10)
            ctx.moveTo(4, 7); ctx.lineTo(10, 7)
            ctx.stroke()
        }
    }
}
