import QtQuick
import Brisvane

// A strip of the five laid-out days, one cell each, shifted so the middle three fill the
// frame; header cells, all-day cells and timeline columns of a day share one position, also
// in the middle of a slide.
Item {
    id: strip
    required property ScheduleSurface surface
    property Component cell

    width: 3 * surface.dayWidth
    clip: true

    function cells() {
        const found = []
        for (let i = 0; i < repeater.count; ++i) {
            const loader = repeater.itemAt(i)
            if (loader && loader.item)
                found.push(loader.item)
        }
        return found
    }

    Row {
        x: strip.surface.stripX
        Repeater {
            id: repeater
            model: 5
            delegate: Loader {
                required property int index
                width: strip.surface.dayWidth
                height: strip.height
                sourceComponent: strip.cell
                // Only the three days in the frame are read out.
                Accessible.ignored: index === 0 || index === 4
                onLoaded: {
                    item.column = index
                    item.width = Qt.binding(() => width)
                }
            }
        }
    }
}
