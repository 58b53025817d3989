import QtQuick

// The toolbar's symbols, drawn as strokes: this desktop has no system symbol font.
Canvas {
    id: symbol
    property string name
    property color color: "black"
    property real lineWidth: 1.6

    implicitWidth: 16
    implicitHeight: 16
    antialiasing: true

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const s = Math.min(width, height)
        ctx.translate((width - s) / 2, (height - s) / 2)
        ctx.scale(s / 16, s / 16)
        ctx.strokeStyle = symbol.color
        ctx.fillStyle = symbol.color
        ctx.lineWidth = symbol.lineWidth
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.beginPath()
        switch (symbol.name) {
        case "sidebar.left":
            ctx.roundedRect(1.5, 2.5, 13, 11, 2, 2)
            ctx.moveTo(6, 2.5); ctx.lineTo(6, 13.5)
            ctx.stroke()
            break
        case "tray":
            ctx.moveTo(1.5, 9); ctx.lineTo(5, 9); ctx.lineTo(6, 11); ctx.lineTo(10, 11); ctx.lineTo(11, 9); ctx.lineTo(14.5, 9)
            ctx.moveTo(1.5, 9); ctx.lineTo(3.5, 3); ctx.lineTo(12.5, 3); ctx.lineTo(14.5, 9); ctx.lineTo(14.5, 13.5)
            ctx.lineTo(1.5, 13.5); ctx.closePath()
            ctx.stroke()
            break
        case "plus":
            ctx.moveTo(8, 2); ctx.lineTo(8, 14); ctx.moveTo(2, 8); ctx.lineTo(14, 8)
            ctx.stroke()
            break
        case "magnifyingglass":
            ctx.arc(6.5, 6.5, 4.5, 0, 2 * Math.PI)
            ctx.moveTo(10, 10); ctx.lineTo(14.5, 14.5)
            ctx.stroke()
            break
        case "chevron.left":
            ctx.moveTo(10, 2.5); ctx.lineTo(4.5, 8); ctx.lineTo(10, 13.5)
            ctx.stroke()
            break
        case "chevron.right":
            ctx.moveTo(6, 2.5); ctx.lineTo(11.5, 8); ctx.lineTo(6, 13.5)
            ctx.stroke()
            break
        case "sun.max":
            ctx.arc(8, 8, 3, 0, 2 * Math.PI)
            for (let i = 0; i < 8; ++i) {
                const a = i * Math.PI / 4
                ctx.moveTo(8 + 5 * Math.cos(a), 8 + 5 * Math.sin(a))
                ctx.lineTo(8 + 7 * Math.cos(a), 8 + 7 * Math.sin(a))
            }
            ctx.stroke()
            break
        case "moon.fill":
            ctx.arc(8, 8, 6.5, 0.35 * Math.PI, 1.75 * Math.PI)
            ctx.arc(10.5, 5.5, 5, 1.75 * Math.PI, 0.35 * Math.PI, true)
            ctx.closePath()
            ctx.fill()
            break
        case "circle.lefthalf.filled":
            ctx.arc(8, 8, 6.5, 0, 2 * Math.PI)
            ctx.stroke()
            ctx.beginPath()
            ctx.arc(8, 8, 6.5, 0.5 * Math.PI, 1.5 * Math.PI)
            ctx.closePath()
            ctx.fill()
            break
        case "calendar.badge.plus":
            ctx.roundedRect(1.5, 3, 11, 10.5, 2, 2)
            ctx.moveTo(1.5, 6.5); ctx.lineTo(12.5, 6.5)
            ctx.moveTo(4.5, 1.5); ctx.lineTo(4.5, 4); ctx.moveTo(9.5, 1.5); ctx.lineTo(9.5, 4)
            ctx.moveTo(13, 9.5); ctx.lineTo(13, 15); ctx.moveTo(10.25, 12.25); ctx.lineTo(15.75, 12.25)
            ctx.stroke()
            break
        case "checklist":
            ctx.moveTo(1.5, 4); ctx.lineTo(3, 5.5); ctx.lineTo(5.5, 2.5)
            ctx.moveTo(1.5, 11); ctx.lineTo(3, 12.5); ctx.lineTo(5.5, 9.5)
            ctx.moveTo(8, 4); ctx.lineTo(14.5, 4); ctx.moveTo(8, 11); ctx.lineTo(14.5, 11)
            ctx.stroke()
            break
        }
    }
}
