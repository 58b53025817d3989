// The glass lens's light drawn offscreen over a known background: it lightens, keeps the
// glow's frame on a small panel, follows the corner radius and lets presses through.
#include "support/QuickItems.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane::testing;

namespace {

// A large panel at (20, 20) and a small one at (500, 300), each with the lens over it, above a
// press-counting area that covers the window.
const char *const stage = R"(
import QtQuick
import Brisvane

Rectangle {
    id: stage
    property real lensRadius: 0
    property int presses: 0
    width: 640
    height: 420
    color: "#203040"

    MouseArea { anchors.fill: parent; onPressed: stage.presses += 1 }
    Item {
        x: 20; y: 20; width: 400; height: 300
        GlassLensHighlight { anchors.fill: parent; cornerRadius: stage.lensRadius }
    }
    Item {
        x: 500; y: 300; width: 80; height: 60
        GlassLensHighlight { anchors.fill: parent; cornerRadius: stage.lensRadius }
    }
}
)";

const QColor background(0x20, 0x30, 0x40);

int lightness(QRgb pixel) { return qRed(pixel) + qGreen(pixel) + qBlue(pixel); }

} // namespace

class GlassLensHighlightTest : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;

    QImage drawn(double radius)
    {
        m_root->setProperty("lensRadius", radius);
        waitForFrame(m_window);
        return m_window.grabWindow();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&m_engine);
        component.setData(stage, QUrl(QStringLiteral("qrc:/tst_glass_lens_highlight/Stage.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        m_root.reset(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(m_root, qPrintable(component.errorString()));
        m_root->setParentItem(m_window.contentItem());
        m_window.resize(640, 420);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void cleanupTestCase() { m_root.reset(); }

    void rimLightensTheEdgeOnly()
    {
        const QImage image = drawn(16);
        // Below the sheen and above the glow: the rim on the left edge, bare panel beside it.
        QCOMPARE(QColor(image.pixel(30, 140)), background);
        QVERIFY(lightness(image.pixel(20, 140)) > lightness(background.rgb()));
        // The sheen lightens the top of the panel.
        QVERIFY(lightness(image.pixel(60, 40)) > lightness(background.rgb()));
        // Outside both panels and their glows nothing is drawn.
        QCOMPARE(QColor(image.pixel(600, 20)), background);
    }

    void glowReachesPastASmallPanel()
    {
        const QImage image = drawn(16);
        // The small panel's glow frame starts at (500 + 80 - 240, 300 + 60 - 150) = (340, 210).
        QVERIFY(lightness(image.pixel(480, 260)) > lightness(background.rgb()));
        QVERIFY(lightness(image.pixel(450, 230)) > lightness(background.rgb()));
        QCOMPARE(QColor(image.pixel(330, 380)), background);
    }

    void cornersFollowTheRadius()
    {
        QVERIFY(lightness(drawn(0).pixel(20, 20)) > lightness(background.rgb()));
        QCOMPARE(QColor(drawn(24).pixel(20, 20)), background);
    }

    void pressesReachWhatLiesBeneath()
    {
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, QPoint(20, 140));
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, QPoint(530, 330));
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, QPoint(480, 260));
        QCOMPARE(m_root->property("presses").toInt(), 3);
        // Hovering passes too.
        const QList<QObject *> lenses = objectsNamed(m_root.get(), QStringLiteral("glassLensPainting"));
        QCOMPARE(lenses.size(), 2);
        for (QObject *lens : lenses) {
            auto *item = qobject_cast<QQuickItem *>(lens);
            QCOMPARE(item->acceptedMouseButtons(), Qt::NoButton);
            QVERIFY(!item->acceptHoverEvents());
        }
    }
};

QTEST_MAIN(GlassLensHighlightTest)
#include "tst_glass_lens_highlight.moc"
