import QtQuick

// The narration controls' glyphs (speaker, play, pause, back to the start), filled shapes.
Canvas {
    id: glyph
    required property string name
    property color color: "white"

    implicitWidth: 14
    implicitHeight: 14
    antialiasing: true

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const s = Math.min(width, height)
        ctx.translate((width - s) / 2, (height - s) / 2)
        ctx.scale(s / 14, s / 14)
        ctx.fillStyle = glyph.color
        ctx.strokeStyle = glyph.color
        ctx.lineWidth = 1.4
        ctx.lineCap = "round"
        ctx.beginPath()
        switch (glyph.name) {
        case "speaker":
            ctx.moveTo(1, 5); ctx.lineTo(4, 5); ctx.lineTo(8, 1.5); ctx.lineTo(8, 12.5); ctx.lineTo(4, 9); ctx.lineTo(1, 9)
            ctx.closePath(); ctx.fill()
            ctx.beginPath(); ctx.arc(8, 7, 3, -0.9, 0.9); ctx.stroke()
            ctx.beginPath(); ctx.arc(8, 7, 5.2, -0.9, 0.9); ctx.stroke()
            break
        case "play":
            ctx.moveTo(3, 1.5); ctx.lineTo(12.5, 7); ctx.lineTo(3, 12.5); ctx.closePath(); ctx.fill()
            break
        case "pause":
            ctx.rect(3, 1.5, 3, 11); ctx.rect(8, 1.5, 3, 11); ctx.fill()
            break
        case "restart":
            ctx.rect(2, 1.5, 2, 11); ctx.moveTo(12, 1.5); ctx.lineTo(4.5, 7); ctx.lineTo(12, 12.5); ctx.closePath(); ctx.fill()
            break
        }
    }
}
