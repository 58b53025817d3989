import QtQuick
import Brisvane

// The current surface of a main window: the day schedule, the lunar month grid or the year
// wheel. The surface that is left is dropped, so it starts afresh when the user returns.
Item {
    id: host
    required property BrisvaneRootModel root
    required property RootViewBindings bindings
    required property ThemeColors theme

    Loader {
        id: surface
        objectName: "surfaceLoader"
        anchors.fill: parent
        sourceComponent: host.root.surface === BrisvaneRootModel.Month ? month
                       : host.root.surface === BrisvaneRootModel.Day ? day : year
    }

    Component {
        id: month
        MoonDesktopView {
            id: monthView
            objectName: "monthView"
            dark: host.theme.dark
            grid: MonthGridModel {
                model: host.root.model
                showGregorianDates: host.root.isGregorianPressed
                showRunes: false
                showWeather: host.root.settings.showWeather
                weekStart: host.root.settings.parsedWeekStart
                fullMoonHue: host.root.settings.fullMoonHueRaw
            }
            Component.onCompleted: host.bindings.monthGrid = grid
        }
    }

    Component {
        id: day
        ScheduleView {
            objectName: "dayView"
            model: host.root.model
            weekStart: host.root.settings.parsedWeekStart
            showGregorianDates: host.root.isGregorianPressed
            showRunes: false
            showWeather: host.root.settings.showWeather
            interactionEnabled: host.root.dayInteractionEnabled
            sceneActive: host.root.scenePhase === BrisvaneRootModel.Active
            dark: host.theme.dark
            Component.onCompleted: host.bindings.scheduleSurface = surface
        }
    }

    Component {
        id: year
        YearSpiralView {
            objectName: "yearView"
            darkAppearance: host.theme.dark
            darkBackground: host.theme.background
        }
    }

    // Lives with the host, so the year scene's inputs are wired once; it builds only while the
    // year view is loaded.
    YearWheelScene {
        id: yearScene
        objectName: "yearScene"
        model: host.root.model
        wheel: (surface.item as YearSpiralView) !== null ? (surface.item as YearSpiralView).wheel : null
        fullMoonHue: host.root.settings.fullMoonHueRaw
        reduceMotion: DesktopSettings.reduceMotion
        Component.onCompleted: host.bindings.yearWheel = yearScene
    }
}
