// The Year surface of a real window: the wheel is built only once the surface is picked, shows
// the model's projection, rebuilds for a new full-moon hue without losing the camera, names
// the Sun under the pointer and opens the Sun's story on a click.
#include "WindowFixture.h"

#include "platform/scene/Scene.h"
#include "stories/CalendarLoreTopic.h"
#include "year/views/SceneItem.h"
#include "year/views/YearWheelScene.h"

#include <QtQml/qqmlextensionplugin.h>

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
        QCOMPARE(m_w->find(QStringLiteral("hoverBubbleText"))->property("text").toString(), QStringLiteral("Story unavailable"));

        QVERIFY(!m_w->root().story().isOpen());
        m_w->click(wheelCentre());
        QTRY_VERIFY(m_w->root().story().isOpen());
        QCOMPARE(m_w->root().story().storyID(), CalendarLoreTopic::article(QStringLiteral("sol")).id());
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
