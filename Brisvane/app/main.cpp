#include "app/shell/BrisvaneApplication.h"
#include "app/shell/BaselineCache.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;

namespace {

// Saves the window once it has drawn a frame, then quits.
void saveScreenshotWhenDrawn(QQuickWindow *window, const QString &path)
{
    auto *done = new bool(false);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, path, done] {
        if (*done)
            return;
        *done = true;
        // One more turn of the event loop so late bindings (fonts, images) settle.
        QTimer::singleShot(200, window, [window, path, done] {
            const QImage image = window->grabWindow();
            const bool saved = !image.isNull() && image.save(path);
            delete done;
            QCoreApplication::exit(saved ? 0 : 1);
        });
    });
}

// Without a session bus, libdbus would start one through dbus-launch on the first D-Bus
// call (accessibility, the platform theme) and leave that daemon running after we quit.
// An address no client can open keeps every one of them from starting it.
void refuseSessionBusAutolaunch()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qInfo("No session bus: screen readers, desktop portals and D-Bus menus are off; everything else works.");
}

} // namespace

int main(int argc, char *argv[])
{
    refuseSessionBusAutolaunch();
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Brisvane"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Brisvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    // Ties the windows to the launcher entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.fenwarden.brisvane"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save the first window as a PNG once it has drawn, then quit."),
                                        QStringLiteral("path"));
    parser.addOption(screenshot);
    parser.process(app);
    // The baseline takes longest to read: it starts before anything else is built.
    BaselineCache::prefetch();

    // The engine outlives the scene, whose windows it made.
    QQmlEngine engine;
    BrisvaneApplication scene(engine);
    QQuickWindow *window = scene.openWindow();
    if (!window)
        return 1;
    if (parser.isSet(screenshot))
        saveScreenshotWhenDrawn(window, parser.value(screenshot));
    return app.exec();
}
