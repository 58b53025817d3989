// The amber glows of story titles as a desktop draws them: by the scene graph's hardware
// renderer, in a window on an X server of the test's own (the software renderer the other view
// tests take draws no glow). The month title lit under the pointer opens its story, and a
// related link lit under the pointer glows, without the renderer refusing a texture that a
// pass both draws into and reads. Skipped where no Xvfb or OpenGL is at hand.
#include "WindowFixture.h"
#include "support/OwnXServer.h"

#include "app/shell/LoreOverlay.h"
#include "stories/CalendarLoreCatalogue.h"

#include <QGuiApplication>
#include <QMutex>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <memory>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// What the renderer says about a texture misused in a pass; it may speak from its own thread.
QMutex refusedLock;
QStringList refused;
QtMessageHandler previousHandler = nullptr;

void collectRefusals(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("used with different accesses within the same pass"))) {
        const QMutexLocker lock(&refusedLock);
        refused.append(message);
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

QStringList refusals()
{
    const QMutexLocker lock(&refusedLock);
    return refused;
}

// Waits for a frame that shows the scene as it is now: one synchronised after this call, drawn.
// (A frame the render thread had under way when asked may be swapped first.)
bool drawnAsNow(QQuickWindow &window)
{
    // Shared with the render thread, which may still be signalling as this returns.
    const auto stage = std::make_shared<std::atomic<int>>(0);
    const auto synced = QObject::connect(
        &window, &QQuickWindow::afterSynchronizing, &window,
        [stage] {
            int asked = 0;
            stage->compare_exchange_strong(asked, 1);
        },
        Qt::DirectConnection);
    const auto swapped = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [stage] {
            int synchronised = 1;
            stage->compare_exchange_strong(synchronised, 2);
        },
        Qt::DirectConnection);
    window.update();
    const bool drawn = QTest::qWaitFor([&] { return *stage == 2; });
    QObject::disconnect(synced);
    QObject::disconnect(swapped);
    return drawn;
}

// The glow's loader has its glow.
bool glowing(QQuickItem *loader) { return loader && loader->property("status").toInt() == 1; } // Loader.Ready

} // namespace

class StoryGlowGlTest : public QObject
{
    Q_OBJECT

    std::optional<CalendarLoreCatalogue> m_catalogue = CalendarLoreCatalogue::load(QStringLiteral(BRISVANE_LORE_DIR));

    // The pointer brought from below onto the middle of the item, where it rests.
    static void restOn(WindowHarness &w, QQuickItem *target)
    {
        w.settle();
        const QPoint at = w.sceneRect(target).center().toPoint();
        QTest::mouseMove(&w.window(), at + QPoint(0, 40));
        QTest::mouseMove(&w.window(), at);
        QTest::mouseMove(&w.window(), at + QPoint(1, 0));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("No Xvfb here: only the hardware renderer on a window system draws the glow.");
        QOpenGLContext gl;
        if (!gl.create())
            QSKIP("No OpenGL on the test's X server: the glow is drawn only by the hardware renderer.");
        QVERIFY(m_catalogue);
        previousHandler = qInstallMessageHandler(collectRefusals);
    }
    void cleanupTestCase()
    {
        if (previousHandler)
            qInstallMessageHandler(previousHandler);
    }

    void glowsReadNoItemTheyAreDrawnIn()
    {
        WindowHarness w;
        w.h.loreCatalogue = &*m_catalogue;
        QVERIFY(w.open());
        QCOMPARE(w.window().rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);

        // The month title lights under the pointer and opens its story.
        QQuickItem *title = w.item(QStringLiteral("headerTitle"));
        QVERIFY(title);
        QVERIFY(w.root().headerOpensStory());
        restOn(w, title);
        QTRY_VERIFY(glowing(w.item(QStringLiteral("headerTitleGlow"))));
        QVERIFY(drawnAsNow(w.window()));
        w.click(w.sceneRect(title).center().toPoint());
        QTRY_VERIFY(w.shows(QStringLiteral("calendar-story-page")));
        QVERIFY(drawnAsNow(w.window()));

        // The first related link, scrolled into view as a reader would, lights under the pointer.
        const QVariantList related = w.root().story().related();
        QVERIFY(!related.isEmpty());
        QQuickItem *link =
            w.item(QStringLiteral("calendar-story-related-") + related.first().toMap().value(QStringLiteral("id")).toString());
        QQuickItem *scroller = w.item(QStringLiteral("calendar-story-scroller"));
        QVERIFY(link && scroller);
        const qreal linkY = link->mapToItem(scroller->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
        scroller->setProperty("contentY", std::max<qreal>(0, linkY - 100));
        restOn(w, link);
        QTRY_VERIFY(link->property("hovered").toBool());
        QTRY_VERIFY(glowing(qobject_cast<QQuickItem *>(firstNamed(link, QStringLiteral("relatedTitleGlow")))));
        QVERIFY(drawnAsNow(w.window()));

        const QStringList said = refusals();
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char *argv[]) { return runOnOwnXServer<StoryGlowGlTest>(argc, argv); }

#include "tst_story_glow_gl.moc"
