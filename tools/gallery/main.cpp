// Draws every surface and popover of the main window over a user's calendar, in light and
// dark, as PNGs for a look after a change:
//   brisvane-gallery [folder]      (the build folder's gallery/ when none)
// writes <folder>/<surface>-<light|dark>.png. Offscreen, in Oslo time, with its own HOME.
#include "support/SurfaceStage.h"

#include <QDir>
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <ctime>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

int main(int argc, char *argv[])
{
    // Drawn as the contrast check draws them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    qputenv("TZ", "Europe/Oslo");
    tzset();
    QGuiApplication app(argc, argv);

    const QString folder = app.arguments().value(1, QStringLiteral(BRISVANE_BUILD_DIR "/gallery"));
    if (!QDir().mkpath(folder)) {
        qCritical().noquote() << "cannot make" << folder;
        return 1;
    }
    int failures = 0;
    for (const QString &scene : SurfaceStage::sceneNames()) {
        for (const BrisvaneColorScheme scheme : {BrisvaneColorScheme::light, BrisvaneColorScheme::dark}) {
            const QString path =
                QStringLiteral("%1/%2-%3.png")
                    .arg(folder, scene, scheme == BrisvaneColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light"));
            SurfaceStage stage(scheme);
            const bool saved = stage.show(scene) && stage.render().save(path);
            if (!saved)
                ++failures;
            qInfo().noquote() << (saved ? "wrote" : "could not draw") << path;
        }
    }
    return failures == 0 ? 0 : 1;
}
