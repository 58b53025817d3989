// The Year surface of a real window: the wheel is built only once the surface is picked, shows
// the model's projection, rebuilds for a new full-moon hue without losing the camera, names
// the Sun under the pointer (titles as typed), opens the story of a clicked Sun or moon, and
// pans and zooms under real pointer and wheel events.
#include "WindowFixture.h"

#include "platform/scene/Scene.h"
#include "stories/CalendarLoreTopic.h"
#include "year/views/SceneItem.h"
#include "year/views/YearWheelScene.h"

#include <QFontMetricsF>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

class YearSurfaceTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowHarness> m_w;

    SceneItem *wheel() const { return qobject_cast<SceneItem *>(m_w->find(QStringLiteral("yearWheel"))); }
    YearWheelScene *scene() const { return qobject_cast<YearWheelScene *>(m_w->find(QStringLiteral("yearScene"))); }
    QPoint wheelCentre() const { return m_w->sceneRect(wheel()).center().toPoint(); }
    static bool hasChildren(SceneItem *item)
    {
        const SceneNode *world = item && item->scene() ? item->scene()->root().childNode("world") : nullptr;
        return world && !world->children().empty();
    }
    // A window point over a full moon that the hit test names as that moon.
    std::optional<std::pair<QPoint, QString>> fullMoonOnScreen() const
    {
        SceneItem *w = wheel();
        const auto &events = m_w->root().model().projection()->events();
        for (const YearHitTarget &target : w->hitTargets()) {
            if (target.kind != YearHitTarget::Kind::eventMark)
                continue;
            const auto event =
                std::find_if(events.begin(), events.end(), [&](const BrisvaneEvent &e) { return e.id == target.eventID; });
            if (event == events.end() || !event->title.contains(QStringLiteral("🌕")))
                continue;
            const QPointF itemPoint = w->viewTransform().map(target.position);
            const auto hit = w->hitAt(itemPoint);
            if (hit && hit->kind == YearHit::Kind::event && hit->event.id == target.eventID)
                return std::pair{w->mapToScene(itemPoint).toPoint(), target.eventID};
        }
        return std::nullopt;
    }
    void scroll(QPoint at, int angleDelta)
    {
        QWheelEvent event(at, m_w->window().mapToGlobal(at), QPoint(), QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&m_w->window(), &event);
    }

private Q_SLOTS:
    void init()
    {
        m_w = std::make_unique<WindowHarness>();
        QVERIFY(m_w->open());
    }
    void cleanup() { m_w.reset(); }

    void wheelIsBuiltOnlyOnTheYearSurface()
    {
        QVERIFY(!wheel());
        QVERIFY(m_w->root().model().projection());

        QVERIFY(m_w->click(QStringLiteral("surface-Year")));
        QTRY_VERIFY(m_w->shows(QStringLiteral("yearWheel")));
        QVERIFY(!m_w->find(QStringLiteral("placeholderTitle")));
        QTRY_VERIFY(hasChildren(wheel()));
        QCOMPARE(scene()->rebuilds(), 1);
        QVERIFY(wheel()->scene()->root().childNode("world/sun-parallax/sun"));

        QVERIFY(m_w->click(QStringLiteral("surface-Month")));
        QTRY_VERIFY(!wheel());
    }

    void hoveringAndClickingTheSunOpensItsStory()
    {
        QVERIFY(m_w->click(QStringLiteral("surface-Year")));
        QTRY_VERIFY(hasChildren(wheel()));
        m_w->settle();

        // A move to where the pointer already is would be dropped as no move at all.
        QTest::mouseMove(&m_w->window(), wheelCentre() + QPoint(120, 0));
        QTest::mouseMove(&m_w->window(), wheelCentre());
        QTRY_VERIFY(m_w->shows(QStringLiteral("hoverBubble")));
        QCOMPARE(m_w->find(QStringLiteral("hoverBubbleText"))->property("text").toString(), QStringLiteral("Sol"));

        QVERIFY(!m_w->root().story().isOpen());
        m_w->click(wheelCentre());
        QTRY_VERIFY(m_w->root().story().isOpen());
        QCOMPARE(m_w->root().story().storyID(), CalendarLoreTopic::article(QStringLiteral("sol")).id());
    }

    // Titles come from calendars and invitations: the bubble shows their markup as typed.
    void bubbleShowsMarkupAsTyped()
    {
        QVERIFY(m_w->click(QStringLiteral("surface-Year")));
        QTRY_VERIFY(hasChildren(wheel()));
        m_w->settle();
        const QString title = QStringLiteral("<b>Jól</b> &amp; x");
        wheel()->setHitTitle([title](const YearHit &) { return std::optional(title); });

        QTest::mouseMove(&m_w->window(), wheelCentre() + QPoint(120, 0));
        QTest::mouseMove(&m_w->window(), wheelCentre());
        QTRY_VERIFY(m_w->shows(QStringLiteral("hoverBubble")));
        QQuickItem *text = m_w->item(QStringLiteral("hoverBubbleText"));
        QVERIFY(text);
        QCOMPARE(text->property("text").toString(), title);
        QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
        // Laid out as the literal characters, not as "Jól & x" in bold.
        const QFontMetricsF metrics(text->property("font").value<QFont>());
        QVERIFY2(qAbs(text->property("contentWidth").toReal() - metrics.horizontalAdvance(title)) < 1.0,
                 qPrintable(QStringLiteral("%1 drawn, %2 for the literal")
                                .arg(text->property("contentWidth").toReal())
                                .arg(metrics.horizontalAdvance(title))));
    }

    void clickingAMoonOpensItsStory()
    {
        QVERIFY(m_w->click(QStringLiteral("surface-Year")));
        QTRY_VERIFY(hasChildren(wheel()));
        m_w->settle();
        const auto moon = fullMoonOnScreen();
        QVERIFY(moon);

        m_w->click(moon->first);
        QTRY_VERIFY(m_w->root().story().isOpen());
        const auto &events = m_w->root().model().projection()->events();
        const auto event =
            std::find_if(events.begin(), events.end(), [&](const BrisvaneEvent &e) { return e.id == moon->second; });
        QCOMPARE(m_w->root().story().storyID(), CalendarLoreTopic::event(*event).id());
    }

    void draggingPansAndScrollingZoomsWithinLimits()
    {
        QVERIFY(m_w->click(QStringLiteral("surface-Year")));
        QTRY_VERIFY(hasChildren(wheel()));
        m_w->settle();
        const int rebuilds = scene()->rebuilds();
        const QPoint from = wheelCentre() + QPoint(200, 100);

        QTest::mousePress(&m_w->window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(&m_w->window(), from + QPoint(10 * step, -8 * step));
        QTest::mouseRelease(&m_w->window(), Qt::LeftButton, {}, from + QPoint(40, -32));
        const QSizeF panned = wheel()->camera().offset();
        QVERIFY2(!panned.isNull(), "the drag moved nothing");
        QVERIFY(!m_w->root().story().isOpen()); // a drag is no click

        for (int i = 0; i < 60; ++i)
            scroll(wheelCentre(), 120);
        QTRY_COMPARE(wheel()->zoom(), YearCamera::maxScale);
        for (int i = 0; i < 120; ++i)
            scroll(wheelCentre(), -120);
        QTRY_COMPARE(wheel()->zoom(), YearCamera::minScale);
        // Pan and zoom move the camera, never the scene's nodes.
        QCOMPARE(scene()->rebuilds(), rebuilds);
    }

    // The toolbar's › moves the selected day a year: the wheel is built again on the new year's
    // projection, so its moons stand where that year's lunations fall, and ‹ brings back the
    // first year's wheel.
    void aYearStepRebuildsTheWheel()
    {
        QVERIFY(m_w->click(QStringLiteral("surface-Year")));
        QTRY_VERIFY(hasChildren(wheel()));
        m_w->settle();
        // The full moons drawn, by event, with where they stand.
        const auto moons = [this] {
            QMap<QString, QPointF> found;
            const auto &events = scene()->state().inputs().projection->events();
            for (const YearHitTarget &target : wheel()->hitTargets()) {
                if (target.kind != YearHitTarget::Kind::eventMark)
                    continue;
                const auto event =
                    std::find_if(events.begin(), events.end(), [&](const BrisvaneEvent &e) { return e.id == target.eventID; });
                if (event != events.end() && event->title.contains(QStringLiteral("🌕")))
                    found.insert(target.eventID, target.position);
            }
            return found;
        };
        const QMap<QString, QPointF> thisYear = moons();
        QVERIFY(!thisYear.isEmpty());
        const QString firstDay = m_w->root().model().selectedDayKey();
        int rebuilds = scene()->rebuilds();

        QVERIFY(m_w->click(QStringLiteral("nextButton")));
        QTRY_COMPARE(m_w->root().model().selectedDayKey(), QStringLiteral("2026-06-10"));
        QTRY_VERIFY(scene()->rebuilds() > rebuilds);
        QTRY_COMPARE(scene()->state().inputs().projection->centerDate(), QStringLiteral("2026-06-10"));
        const QMap<QString, QPointF> nextYear = moons();
        QVERIFY(!nextYear.isEmpty());
        QVERIFY2(nextYear != thisYear, "the wheel still shows the first year's moons");

        rebuilds = scene()->rebuilds();
        QVERIFY(m_w->click(QStringLiteral("previousButton")));
        QTRY_COMPARE(m_w->root().model().selectedDayKey(), firstDay);
        QTRY_VERIFY(scene()->rebuilds() > rebuilds);
        QTRY_COMPARE(moons(), thisYear);
    }

    void newHueRebuildsAndKeepsTheCamera()
    {
        QVERIFY(m_w->click(QStringLiteral("surface-Year")));
        QTRY_VERIFY(hasChildren(wheel()));
        const YearCamera panned(2, QSizeF(30, -20));
        wheel()->setCamera(panned);
        const int before = scene()->rebuilds();

        m_w->root().settings().setFullMoonHueRaw(QStringLiteral("golden"));
        QTRY_COMPARE(scene()->rebuilds(), before + 1);
        QCOMPARE(scene()->state().inputs().fullMoonHue, BrisvaneFullMoonHue::golden);
        QCOMPARE(wheel()->camera(), panned);
        // The Sun stands against the pan as the camera asks.
        const SceneNode *parallax = wheel()->scene()->root().childNode("world/sun-parallax");
        QVERIFY(parallax);
        QCOMPARE(parallax->position.x, panned.sunParallaxPosition().x());
    }
};

QTEST_MAIN(YearSurfaceTest)
#include "tst_year_surface.moc"
