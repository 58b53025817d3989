// The scene item under real mouse events: a click selects what it hits, a drag pans and
// selects nothing, the wheel zooms about the pointer within the camera's limits, a double
// click resets the camera, hover names what lies under the pointer; the frame loop runs only
// while the item is shown in the active window without reduce motion. Also the Year surface
// loaded offscreen: its backdrop and its hover bubble.
#include "platform/scene/Scene.h"
#include "support/ProjectionFixtures.h"
#include "support/QuickItems.h"
#include "year/YearCoordinates.h"
#include "year/views/SceneItem.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

// The plugin is linked into the test statically, so nothing would pull in its QML types and
// resources without this import. The Year surface test loads its view from those resources.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Window, item and coordinate mapping all take this one size, so a point mapped to the screen can
// be sent to the window as it is.
const QSize kSize(400, 300);
// In scene coordinates (y up): the Sun in the middle, a moon's mark to the lower left.
const QPointF kSun(200, 150);
// Its centre is (70, 50); with the default camera that is (70, 250) on screen, since y turns over:
// 300 − 50.
const QRectF kMoonFrame(60, 40, 20, 20);

// Holds just the moon's event, under the id its target names. The Sun's target needs no event.
BrisvaneProjection sky()
{
    return ProjectionBuilder().centerDate("2025-01-01").event(makeEvent("moon", "lunar", "2025-01-14", "🌕 Full Moon")).build();
}

QList<YearHitTarget> targets()
{
    return {YearHitTarget::eventMark(QStringLiteral("moon"), kMoonFrame.center(), kMoonFrame), YearHitTarget::sun(kSun, 20)};
}

// Sends a wheel event straight to the window and returns once it is handled, so callers can check
// the item on the next line. A null pixelDelta stands for a mouse wheel, where 120 in angleDelta
// is one notch; a pixelDelta makes it a trackpad scroll.
void wheel(QQuickWindow &window, QPointF at, QPoint angleDelta, QPoint pixelDelta = {})
{
    QWheelEvent event(at, window.mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &event);
}

} // namespace

// The tests share one window, item and scene, and run in the order declared. Only the camera is
// put back between them, so a test that changes the clock, the pause, the visibility or the active
// window has to restore it.
class SceneItemPointerTest : public QObject
{
    Q_OBJECT

    QQuickWindow m_window;
    // Created as a child of the window's content item and not deleted here.
    SceneItem *m_item = nullptr;
    // Kept here as well as in the item, so that a test can read the scene time the item's frames
    // advance.
    std::shared_ptr<Scene> m_scene = std::make_shared<Scene>();

    // Uses the camera as it is at the call, so set the camera first and ask again after a change.
    QPoint onScreen(QPointF scenePoint) const
    {
        return YearCoordinates(QSizeF(kSize), m_item->camera()).map(scenePoint, YearSpace::scene, YearSpace::screen).toPoint();
    }

private Q_SLOTS:
    // Runs once before the tests. It waits for the window to be active, not just shown, because
    // the item's frame loop stands still in an inactive window.
    void initTestCase()
    {
        m_window.resize(kSize);
        m_item = new SceneItem(m_window.contentItem());
        m_item->setSize(QSizeF(kSize));
        m_item->setScene(m_scene);
        m_item->setHitTargets(targets(), sky());
        m_item->setSunTitle(QStringLiteral("Sol"));
        m_window.show();
        m_window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
    }

    // Runs before every test and every data row, so each starts at scale 1 with no offset.
    void init() { m_item->setCamera(YearCamera()); }

    void clickSelectsWhatItHits_data()
    {
        QTest::addColumn<QPointF>("target");
        QTest::addColumn<QString>("hit");
        QTest::newRow("the Sun") << kSun << QStringLiteral("sun");
        QTest::newRow("a moon") << kMoonFrame.center() << QStringLiteral("moon");
    }
    void clickSelectsWhatItHits()
    {
        QFETCH(QPointF, target);
        QFETCH(QString, hit);
        // A zoomed and panned camera proves that the click is mapped back into the scene. The Sun
        // lies at (300, 90) on screen and the moon at ((70 − 200) × 2 + 200 + 100, (250 − 150) × 2
        // + 150 − 60) = (40, 290).
        m_item->setCamera(YearCamera(2, QSizeF(100, -60)));
        QSignalSpy selected(m_item, &SceneItem::selected);
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, onScreen(target));
        QCOMPARE(selected.size(), 1);
        const auto got = selected.at(0).at(0).value<YearHit>();
        // The kind is looked at first: a hit on the Sun is told by its kind, one on a mark by its
        // event's id.
        QCOMPARE(got.kind == YearHit::Kind::sun ? QStringLiteral("sun") : got.event.id, hit);
        // Empty space selects nothing.
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, QPoint(380, 20));
        QCOMPARE(selected.size(), 1);
    }

    // A hand seldom holds still while clicking, so a travel of 2 points between press and release
    // still selects.
    void smallMovesStillClick()
    {
        QSignalSpy selected(m_item, &SceneItem::selected);
        const QPoint at = onScreen(kSun);
        QTest::mousePress(&m_window, Qt::LeftButton, {}, at);
        QTest::mouseMove(&m_window, at + QPoint(2, 0));
        QTest::mouseRelease(&m_window, Qt::LeftButton, {}, at + QPoint(2, 0));
        // The picture follows the pointer from the first point; the travel decides only whether
        // the release counts as a click.
        QCOMPARE(m_item->camera().offset(), QSizeF(2, 0));
        QCOMPARE(selected.size(), 1);
    }

    void dragPansAndSelectsNothing()
    {
        QSignalSpy selected(m_item, &SceneItem::selected);
        const QPoint at = onScreen(kSun);
        QTest::mousePress(&m_window, Qt::LeftButton, {}, at);
        QTest::mouseMove(&m_window, at + QPoint(20, 0));
        QTest::mouseMove(&m_window, at + QPoint(50, -30));
        // The offset is the whole travel since the press, (20, 0) and then (50, −30), not a sum of
        // the two. It is in screen directions, so −30 is upward.
        QCOMPARE(m_item->camera().offset(), QSizeF(50, -30));
        // Back over the Sun: still a drag.
        QTest::mouseMove(&m_window, at);
        QTest::mouseRelease(&m_window, Qt::LeftButton, {}, at);
        // The pointer ends exactly where it was pressed, so comparing press and release points
        // would take this for a click. That the pointer once went far has to be remembered until
        // the release.
        QCOMPARE(m_item->camera().offset(), QSizeF(0, 0));
        QCOMPARE(selected.size(), 0);
    }

    void wheelZoomsAboutThePointerWithinLimits()
    {
        const QPointF at(100, 80);
        // Taken before the first notch, as the camera it maps through is about to change.
        const QPointF under = YearCoordinates(QSizeF(kSize), m_item->camera()).map(at, YearSpace::screen, YearSpace::scene);
        wheel(m_window, at, QPoint(0, 120));
        QCOMPARE(m_item->zoom(), std::exp(0.035));
        // The content under the pointer stays there.
        const QPointF still = YearCoordinates(QSizeF(kSize), m_item->camera()).map(under, YearSpace::scene, YearSpace::screen);
        QVERIFY(std::abs(still.x() - at.x()) < 1e-6 && std::abs(still.y() - at.y()) < 1e-6);
        // One notch multiplies the scale by e^0.035, so 43 notches lead from 1 to the upper limit
        // of 4.5 and 48 from there down to 0.85. The loops go well past both, to show that the
        // scale stops there.
        for (int i = 0; i < 100; ++i)
            wheel(m_window, at, QPoint(0, 120));
        QCOMPARE(m_item->zoom(), YearCamera::maxScale);
        for (int i = 0; i < 200; ++i)
            wheel(m_window, at, QPoint(0, -120));
        QCOMPARE(m_item->zoom(), YearCamera::minScale);
        // A trackpad's scroll pans.
        const QSizeF before = m_item->camera().offset();
        // The angle delta of 30 would zoom if it were used; with a pixel delta present the scale
        // stays and the offset grows by exactly (7, −4).
        wheel(m_window, at, QPoint(0, 30), QPoint(7, -4));
        QCOMPARE(m_item->camera().offset(), before + QSizeF(7, -4));
        QCOMPARE(m_item->zoom(), YearCamera::minScale);
    }

    // The position is worked out while the camera is still zoomed: the Sun, in the middle of the
    // scene, is moved by the offset alone, to (240, 190).
    void doubleClickResetsAndSelectsOnce()
    {
        m_item->setCamera(YearCamera(3, QSizeF(40, 40)));
        QSignalSpy selected(m_item, &SceneItem::selected);
        const QPoint at = onScreen(kSun);
        // The first click of the pair selects; the second press resets and selects nothing.
        QTest::mouseDClick(&m_window, Qt::LeftButton, {}, at);
        QCOMPARE(m_item->camera(), YearCamera());
        QCOMPARE(selected.size(), 1);
    }

    // Hover may arrive after the move has returned, so the names are polled for. The point (350,
    // 280) is far from both marks.
    void hoverNamesWhatIsUnderThePointer()
    {
        QTest::mouseMove(&m_window, onScreen(kSun));
        QTRY_COMPARE(m_item->hoveredName(), QStringLiteral("Sol"));
        QTest::mouseMove(&m_window, onScreen(kMoonFrame.center()));
        QTRY_VERIFY(m_item->hoveredHit() && m_item->hoveredHit()->event.id == QStringLiteral("moon"));
        QVERIFY(!m_item->hoveredName().isEmpty());
        QTest::mouseMove(&m_window, onScreen({350, 280}));
        QTRY_COMPARE(m_item->hoveredName(), QString());
        // A scroll clears it.
        QTest::mouseMove(&m_window, onScreen(kSun));
        QTRY_COMPARE(m_item->hoveredName(), QStringLiteral("Sol"));
        // The pointer has not left the Sun, so the empty name can come only from the scroll. It is
        // compared at once, without polling, since wheel() returns after delivery.
        wheel(m_window, QPointF(onScreen(kSun)), QPoint(0, 120));
        QCOMPARE(m_item->hoveredName(), QString());
    }

    void frameLoopRunsOnlyWhenItMayMove()
    {
        double now = 10;
        // A clock moved by hand makes the steps exact: 0.25 s pass but 0.1 counts, then 0.02 more
        // gives 0.12 in all.
        m_item->setClock([&now] { return now; });
        QVERIFY(m_item->running());
        now += 0.25;
        const double before = m_scene->time();
        m_item->stepFrame();
        // A long stall steps at most a tenth of a second.
        QCOMPARE(m_scene->time() - before, 0.1);
        now += 0.02;
        m_item->stepFrame();
        QVERIFY(std::abs(m_scene->time() - before - 0.12) < 1e-9);

        // Each switch is flipped alone and put back before the next, so a stopped loop has one
        // possible cause.
        m_item->setReduceMotion(true);
        QVERIFY(!m_item->running());
        m_item->setReduceMotion(false);
        QVERIFY(m_item->running());
        m_item->setPaused(true);
        QVERIFY(!m_item->running());
        m_item->setPaused(false);
        m_item->setVisible(false);
        QVERIFY(!m_item->running());
        m_item->setVisible(true);
        QVERIFY(m_item->running());

        QQuickWindow other;
        other.resize(100, 100);
        other.show();
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // The other window may turn active before this one has heard that it no longer is, hence
        // the polling.
        QTRY_VERIFY(!m_window.isActive());
        QVERIFY(!m_item->running());
        m_window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
        QVERIFY(m_item->running());
        // Must come before `now` goes out of scope: the clock refers to that local, and the item
        // lives on into the next test.
        m_item->setClock({});
    }

    void yearSurfaceShowsBackdropAndBubble()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Brisvane/Brisvane/year/views/YearSpiralView.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // Initial properties are set before the view completes, so its bindings see them from the
        // start. The view is declared after the engine and is therefore destroyed before it.
        std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{QStringLiteral("darkAppearance"), false}, {QStringLiteral("darkBackground"), QColor(Qt::black)}})));
        QVERIFY2(view, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(kSize);
        // Sets the visual parent only; the unique_ptr still owns the view.
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(kSize));
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        auto *wheelItem = qobject_cast<SceneItem *>(firstNamed(view.get(), QStringLiteral("yearWheel")));
        QVERIFY(wheelItem);
        auto *bubble = qobject_cast<QQuickItem *>(firstNamed(view.get(), QStringLiteral("hoverBubble")));
        QVERIFY(bubble);
        QVERIFY(!bubble->isVisible());

        // The light backdrop's deep blue, darkest at the top-left corner.
        waitForFrame(window);
        const QImage image = window.grabWindow();
        const QColor corner = image.pixelColor(2, 2);
        QVERIFY2(corner.blue() > corner.red() && corner.blue() < 90, qPrintable(corner.name()));
        const QColor middle = image.pixelColor(kSize.width() / 2, kSize.height() / 2);
        QVERIFY2(middle.blue() > 120, qPrintable(middle.name()));

        // Given only after the grab, so the probes above see the bare backdrop.
        wheelItem->setScene(std::make_shared<Scene>());
        wheelItem->setHitTargets(targets(), sky());
        wheelItem->setSunTitle(QStringLiteral("Sol"));
        // A move to where the pointer already is would be dropped as no move at all.
        QTest::mouseMove(&window, QPoint(10, 10));
        QTest::mouseMove(&window, QPoint(200, 150));
        QTRY_VERIFY(bubble->isVisible());
        QCOMPARE(firstNamed(view.get(), QStringLiteral("hoverBubbleText"))->property("text").toString(), QStringLiteral("Sol"));
        QCOMPARE(bubble->x(), 16.0);
        // The bubble's lower edge is pinned 16 points above the bottom, at 284, whatever height
        // its text gives it.
        QCOMPARE(bubble->y() + bubble->height(), kSize.height() - 16.0);
        QTest::mouseMove(&window, QPoint(390, 290));
        QTRY_VERIFY(!bubble->isVisible());
    }
};

QTEST_MAIN(SceneItemPointerTest)
#include "tst_scene_item_pointer.moc"
