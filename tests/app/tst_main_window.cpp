#include "LunationPlaceholder.h"
#include "core/DayKeys.h"

#include "support/ProjectionFixtures.h"

#include <QImage>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

class MainWindowTest : public QObject
{
    Q_OBJECT

    QString textOf(QObject *root, const char *name)
    {
        auto *item = root->findChild<QQuickItem *>(QLatin1String(name));
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }

private Q_SLOTS:
    void showsTheLunationOfTheSelectedDay()
    {
        // New moons every 30 and 29 days from 2025-01-01; 2025-02-10 is day 11 of "Moon 2".
        BrisvaneProjectionModel projections(syntheticSky(QStringLiteral("2025-01-01"), 4), nullptr);
        LunationPlaceholder lunation(&projections, utc::instant(2025, 2, 10));
        QQmlApplicationEngine engine;
        engine.setInitialProperties(QVariantMap{{QStringLiteral("lunation"), QVariant::fromValue<QObject *>(&lunation)}});
        engine.load(QUrl(QStringLiteral("qrc:/Brisvane/Brisvane/app/Main.qml")));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Brisvane"));
        QCOMPARE(window->minimumSize(), QSize(1120, 760));
        QCOMPARE(textOf(window, "moonName"), QStringLiteral("Moon 2"));
        QCOMPARE(textOf(window, "lunationLine"), QStringLiteral("Moon 2 · day 11 of 29"));
        QVERIFY(!textOf(window, "phaseEmoji").isEmpty());
    }

    void withoutALunationItSaysSo()
    {
        BrisvaneProjectionModel projections(std::nullopt, nullptr);
        LunationPlaceholder lunation(&projections, utc::instant(2025, 2, 10));
        QQmlApplicationEngine engine;
        engine.setInitialProperties(QVariantMap{{QStringLiteral("lunation"), QVariant::fromValue<QObject *>(&lunation)}});
        engine.load(QUrl(QStringLiteral("qrc:/Brisvane/Brisvane/app/Main.qml")));
        QCOMPARE(textOf(engine.rootObjects().first(), "moonName"), QStringLiteral("No lunation for this day"));
    }

    // The real application on its embedded baseline, as the README runs it.
    void screenshotOfTheApplication()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("window.png"));
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
        // Nothing reachable: the baseline alone must show the current lunation.
        env.insert(QStringLiteral("BRISVANE_CALENDAR_SERVICE_URL"), QStringLiteral("http://127.0.0.1:9"));
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(BRISVANE_BUILD_DIR "/bin/brisvane"), {QStringLiteral("--screenshot"), path});
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitCode(), 0);
        const QImage shot(path);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.width() >= 1120 && shot.height() >= 760);
        // Something is drawn besides the background.
        const QColor background = shot.pixelColor(5, 5);
        int different = 0;
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 7)
                different += shot.pixelColor(x, y) != background;
        QVERIFY(different > 100);
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
