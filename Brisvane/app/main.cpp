#include "account/CalendarAccountService.h"
#include "app/shell/BaselineCache.h"
#include "app/shell/BrisvaneApplication.h"
#include "app/shell/StartupTrace.h"
#include "platform/webauth/CallbackDelivery.h"
#include "platform/webauth/CallbackHandoff.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <cstring>
#include <optional>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;

namespace {

// Saves the window once it has drawn its content, then quits.
void saveScreenshotWhenDrawn(BrisvaneRootModel &root, QQuickWindow *window, const QString &path)
{
    QObject::connect(
        &root, &BrisvaneRootModel::contentShown, window,
        [window, path] {
            // One more turn of the event loop so late bindings (fonts, images) settle.
            QTimer::singleShot(200, window, [window, path] {
                const QImage image = window->grabWindow();
                const bool saved = !image.isNull() && image.save(path);
                QCoreApplication::exit(saved ? 0 : 1);
            });
        },
        Qt::SingleShotConnection);
}

// Prints when each start-up step ended, the first frame with the content last, then quits.
void reportFirstFrame(BrisvaneRootModel &root)
{
    QObject::connect(
        &root, &BrisvaneRootModel::contentShown, &root,
        [] {
            std::fputs(StartupTrace::report().constData(), stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::SingleShotConnection);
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

// The desktop starts us with the sign-in callback when the browser returns to our scheme:
// pass it to the running app and quit without opening a window. Never prints the URL.
std::optional<int> handOffSignInCallback(int argc, char *argv[])
{
    if (argc != 2)
        return std::nullopt;
    const QString scheme = CalendarAccountService::builtIn().callback.scheme();
    const QString argument = QString::fromLocal8Bit(argv[1]);
    if (!argument.startsWith(scheme + QLatin1Char(':'), Qt::CaseInsensitive))
        return std::nullopt;
    QCoreApplication app(argc, argv);
    const std::optional<QUrl> callback = callbackArgument(QCoreApplication::arguments(), scheme);
    // The address holds the sign-in code, and every user may read a process's command line
    // while it runs: it is blanked as soon as it is read.
    std::memset(argv[1], 0, std::strlen(argv[1]));
    if (!callback) {
        std::fputs("brisvane: the sign-in address is not one Brisvane accepts.\n", stderr);
        return 2;
    }
    switch (deliverCallback(*callback, CallbackHandoff::defaultServerName())) {
    case CallbackDelivery::delivered: return 0;
    case CallbackDelivery::noInstance:
        std::fputs("brisvane: Brisvane is not running; open it and sign in again.\n", stderr);
        return 1;
    case CallbackDelivery::unsafeFolder: return 1; // the hand-off said why
    case CallbackDelivery::failed: break;
    }
    std::fputs("brisvane: the sign-in could not be passed to Brisvane; sign in again.\n", stderr);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> handedOff = handOffSignInCallback(argc, argv))
        return *handedOff;
    StartupTrace::mark(QStringLiteral("main"));
    refuseSessionBusAutolaunch();
    QGuiApplication app(argc, argv);
    StartupTrace::mark(QStringLiteral("application"));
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
    const QCommandLineOption surface(QStringLiteral("surface"),
                                     QStringLiteral("Open the first window on this surface: day, month or year."),
                                     QStringLiteral("name"));
    parser.addOption(surface);
    const QCommandLineOption reportFrame(
        QStringLiteral("report-first-frame"),
        QStringLiteral("Print when each start-up step ended (milliseconds since the process started), up to the first "
                       "frame that shows the window's content, then quit."));
    parser.addOption(reportFrame);
    parser.process(app);
    // Sign-in callbacks that the desktop hands to a second process come back here.
    // Without a private runtime folder the receiver said why it refused.
    if (!startCallbackHandoff() && CallbackHandoff::forApp().folderFault() == RuntimeFolderFault::none)
        qInfo("Another Brisvane receives sign-in callbacks; signing in from this one will not complete.");
    // The baseline takes longest to read: it starts before anything else is built.
    BaselineCache::prefetch();

    // The engine outlives the scene, whose windows it made.
    QQmlEngine engine;
    StartupTrace::mark(QStringLiteral("engine"));
    BrisvaneApplication scene(engine);
    QQuickWindow *window = scene.openWindow();
    if (!window)
        return 1;
    if (parser.isSet(surface)) {
        const QString name = parser.value(surface).toLower();
        scene.rootOf(window)->setSurfaceRaw(name.left(1).toUpper() + name.mid(1));
    }
    if (parser.isSet(screenshot))
        saveScreenshotWhenDrawn(*scene.rootOf(window), window, parser.value(screenshot));
    else if (parser.isSet(reportFrame))
        reportFirstFrame(*scene.rootOf(window));
    return app.exec();
}
