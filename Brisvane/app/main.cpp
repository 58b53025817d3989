#include "LunationPlaceholder.h"
#include "core/BrisvaneProjection.h"
#include "core/BrisvaneProjectionModel.h"
#include "core/DayKeys.h"
#include "core/ResourceBundle.h"

#include <QCommandLineParser>
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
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

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Brisvane"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Brisvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save the first window as a PNG once it has drawn, then quit."),
                                        QStringLiteral("path"));
    parser.addOption(screenshot);
    parser.process(app);

    // The lunar frame counts in UTC days.
    const Instant today = utc::startOfDay(currentInstant());
    auto *projections = new BrisvaneProjectionModel(BrisvaneProjection::bundled(ResourceBundle::main(), today), nullptr, &app);
    auto *lunation = new LunationPlaceholder(projections, today, &app);
    auto ensuring = projections->ensure(today);

    QQmlApplicationEngine engine;
    engine.setInitialProperties(QVariantMap{{QStringLiteral("lunation"), QVariant::fromValue<QObject *>(lunation)}});
    engine.load(QUrl(QStringLiteral("qrc:/Brisvane/Brisvane/app/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (parser.isSet(screenshot)) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        if (!window)
            return 1;
        saveScreenshotWhenDrawn(window, parser.value(screenshot));
    }
    return app.exec();
}
