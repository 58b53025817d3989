#include "core/views/BrisvaneMoonDisc.h"
#include "core/views/BrisvaneMoonGlow.h"
#include "core/views/ThemeColors.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

namespace {
const char *kScene = R"(
import QtQuick
import Brisvane
Item {
    width: 200; height: 200
    ThemeColors { objectName: "theme" }
    BrisvaneMoonDisc { objectName: "full"; isFullMoon: true; hue: "ethereal"; width: 80; height: 80 }
    BrisvaneMoonDisc { objectName: "new"; isFullMoon: false; hue: "golden"; width: 80; height: 60; y: 90 }
    BrisvaneMoonGlow { objectName: "glow"; source: ":/Resources/MoonFull.png"; hue: "ethereal"; width: 120; height: 120; x: 80 }
}
)";
} // namespace

class MoonViewsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void discsDrawThePicturesAndShimmerOnlyWhenShown()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *full = root->findChild<BrisvaneMoonDisc *>(QStringLiteral("full"));
        auto *fresh = root->findChild<BrisvaneMoonDisc *>(QStringLiteral("new"));
        auto *glow = root->findChild<BrisvaneMoonGlow *>(QStringLiteral("glow"));
        QVERIFY(full && fresh && glow);
        QVERIFY(full->hasPicture() && fresh->hasPicture());

        // Fitted into the item keeping the square picture square.
        QCOMPARE(fresh->render(0).size(), QSize(60, 60));
        QVERIFY(full->render(0) != full->render(1));

        // Nothing moves before the view is on screen.
        QVERIFY(!full->isAnimating() && !glow->isAnimating());
        QQuickWindow window;
        qobject_cast<QQuickItem *>(root.get())->setParentItem(window.contentItem());
        window.resize(200, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(full->isAnimating());
        QVERIFY(glow->isAnimating());
        QVERIFY(!fresh->isAnimating()); // a new moon is never tinted

        full->setReduceMotion(true);
        QVERIFY(!full->isAnimating());
        full->setReduceMotion(false);
        full->setSceneActive(false);
        QVERIFY(!full->isAnimating());
        full->setSceneActive(true);
        full->setHue(QStringLiteral("silver"));
        QVERIFY(!full->isAnimating());
        glow->setHue(QStringLiteral("golden"));
        QVERIFY(!glow->isAnimating());

        const QImage frame = window.grabWindow();
        QVERIFY(frame.pixelColor(40, 40).alpha() == 255);

        auto *theme = root->findChild<ThemeColors *>(QStringLiteral("theme"));
        const QColor light = theme->background();
        theme->setDark(true);
        QVERIFY(theme->background() != light);
    }
};

QTEST_MAIN(MoonViewsTest)
#include "tst_moon_views.moc"
