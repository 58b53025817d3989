#pragma once

// The surfaces and popovers of a main window, each shown over a calendar a user would have
// (a weekly meeting, a three-day holiday, a trip across a row break, an event over
// midnight, six events on one day, long emoji titles, reminders, an invitation and a
// read-only calendar), in light or dark, offscreen. The contrast check and the gallery tool
// both draw them from here.

#include "core/BrisvaneAppearance.h"

#include <QImage>
#include <QStringList>
#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace brisvane {
class BrisvaneApplication;
class BrisvaneRootModel;
} // namespace brisvane

namespace brisvane::testing {

class RootHarness;

class SurfaceStage
{
public:
    // month, day, sidebar, search, invitations, reminder, access-alert, repeat-dialog,
    // settings (its Calendar tab), event-editor, settings-year, settings-add-year (the Year
    // tab under the sheet that adds a start point), settings-weather, chooser (New).
    static const QStringList &sceneNames();

    explicit SurfaceStage(BrisvaneColorScheme scheme);
    ~SurfaceStage();

    // Opens a main window on the fixture calendar and brings up the scene through the
    // window's root, as a user would; false, with a warning, when it does not come up.
    bool show(const QString &scene);
    // The window the scene is drawn in: the settings panel is a window of its own.
    QQuickWindow *window() const { return m_shown; }
    QImage render() const;

private:
    bool open();
    bool bringUp(const QString &scene);
    BrisvaneRootModel &root() const;

    BrisvaneColorScheme m_scheme;
    std::unique_ptr<RootHarness> m_harness;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<BrisvaneApplication> m_app;
    QQuickWindow *m_main = nullptr;
    QQuickWindow *m_shown = nullptr;
};

} // namespace brisvane::testing
