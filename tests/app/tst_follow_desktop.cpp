// The application follows the desktop through its settings portal (a portal of the test's
// own on the session bus): light or dark when the appearance is "System", with the palette
// when the desktop states no preference, and reduced motion in every animated view.
#include "RootFixture.h"

#include "app/shell/BrisvaneApplication.h"
#include "platform/desktop/DesktopSettingsReader.h"
#include "support/QuickItems.h"
#include "support/StandInPortal.h"

#include <QPalette>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

// Checks that light or dark and reduced motion follow the values that a portal inside the test
// serves on the session bus. Two tests work on the reader and the effective appearance alone, the
// third on a whole window. A portal change travels over the bus, so its effect is waited for,
// while changes of the palette or of the application's own choice must show at once. The palette
// and the shared reader belong to the process, so they are put back after each test.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

const QString kAppearance = portalkeys::appearance;
const QString kColorScheme = portalkeys::colorScheme;
const QString kGnome = portalkeys::gnome;
const QString kAnimations = portalkeys::animations;
// One service name for the whole run. Readers are pointed at it instead of the desktop's own
// portal, so the user's settings do not decide the results.
const QString kService = StandInPortal::uniqueService();

void setPaletteWindow(const QColor &color)
{
    // Changes the window colour in a copy of the current palette and sets it for the whole
    // application, leaving the other roles as they were.
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, color);
    QGuiApplication::setPalette(palette);
}

} // namespace

class FollowDesktopTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A skip here, in initTestCase, skips the whole class, since even the test without a
        // portal reads through the session bus.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("No session bus: run the tests under dbus-run-session");
    }

    void cleanup()
    {
        setPaletteWindow(Qt::white);
        // The shared reader is a local of the test that set it and is gone by now, so the pointer
        // must not stay for the next test.
        DesktopSettingsReader::setShared(nullptr);
    }

    void systemAppearanceIsTheDesktopsThenThePalettes()
    {
        setPaletteWindow(Qt::white);
        StandInPortal portal(kService);
        QVERIFY(portal.isServing());
        // The tests use 1 for dark, 2 for light and 0 for no preference. The palette is white
        // here, so dark can come only from the portal.
        portal.set(kAppearance, kColorScheme, 1u, false);
        DesktopSettingsReader reader(QDBusConnection::sessionBus(), kService);
        EffectiveAppearance effective(reader);
        QSignalSpy changed(&effective, &EffectiveAppearance::changed);
        QTRY_VERIFY(effective.isDark());
        // The desktop's answer must arrive as a single change, not as a series of them.
        QCOMPARE(changed.size(), 1);

        // The appearance chosen in the app wins over the desktop's.
        effective.setApplicationAppearance(BrisvaneColorScheme::light);
        QVERIFY(!effective.isDark());
        effective.setApplicationAppearance(std::nullopt);
        QVERIFY(effective.isDark());

        portal.set(kAppearance, kColorScheme, 2u);
        QTRY_VERIFY(!effective.isDark());
        // With no preference the palette decides again, and its changes are followed.
        setPaletteWindow(QColor(0x29, 0x29, 0x29));
        // The palette is dark now, yet the desktop still asks for light, and a stated preference
        // beats the palette.
        QVERIFY(!effective.isDark());
        portal.set(kAppearance, kColorScheme, 0u);
        QTRY_VERIFY(effective.isDark());
        setPaletteWindow(Qt::white);
        QVERIFY(!effective.isDark());
    }

    void withoutPortalThePaletteHolds()
    {
        setPaletteWindow(QColor(0x29, 0x29, 0x29));
        DesktopSettingsReader reader(QDBusConnection::sessionBus(), kService);
        EffectiveAppearance effective(reader);
        // No portal is made in this test. The wait lets the reader finish its attempt, so the
        // palette is checked as the settled answer and not as a passing state.
        QTRY_VERIFY(reader.isReady());
        QVERIFY(effective.isDark());
        setPaletteWindow(Qt::white);
        QVERIFY(!effective.isDark());
    }

    // The whole window: its colours and every animated view follow the portal while open.
    void windowFollowsTheDesktop()
    {
        StandInPortal portal(kService);
        QVERIFY(portal.isServing());
        portal.set(kAppearance, kColorScheme, 1u, false);
        portal.set(kGnome, kAnimations, true, false);
        // The process's reader, as every view and window reads it.
        DesktopSettingsReader reader(QDBusConnection::sessionBus(), kService);
        // Set before the effective appearance and the window are made, because neither is handed
        // this reader directly.
        DesktopSettingsReader::setShared(&reader);
        EffectiveAppearance effective;
        setPaletteWindow(Qt::white);

        RootHarness h;
        BrisvaneRootEnvironment base = h.environment();
        base.effectiveAppearance = &effective;
        QQmlEngine engine;
        BrisvaneApplication app(engine, base);
        QQuickWindow *window = app.openWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        BrisvaneRootModel &root = *app.rootOf(window);
        QTRY_VERIFY(root.model().idle());
        QObject *lore = firstNamed(window->contentItem(), QStringLiteral("loreHoverLayer"));
        QVERIFY(lore);

        QTRY_COMPARE(window->color(), calendarTheme::background(BrisvaneColorScheme::dark));
        const auto discs = [&] { return objectsNamed(window->contentItem(), QStringLiteral("moonDisc")); };
        // The loops over the discs would pass without checking anything if the list were empty.
        QTRY_VERIFY(!discs().isEmpty());
        for (QObject *disc : discs())
            QVERIFY(!disc->property("reduceMotion").toBool());

        // Motion must be on first, so that the reduced motion seen below is known to come from the
        // portal's change.
        QVERIFY(!lore->property("reduceMotion").toBool());
        portal.set(kGnome, kAnimations, false);
        QTRY_VERIFY(lore->property("reduceMotion").toBool());
        for (QObject *disc : discs()) {
            QVERIFY(disc->property("reduceMotion").toBool());
            QVERIFY(!disc->property("isAnimating").toBool());
        }
        root.setSurface(DesktopSurface::day);
        QObject *day = nullptr;
        QTRY_VERIFY((day = firstNamed(window->contentItem(), QStringLiteral("dayView"))));
        // The day view is shown after the change, so it must take up the current setting and not
        // wait for another signal.
        QVERIFY(day->property("reduceMotion").toBool());

        // The same open window must turn from dark to light, with no restart and no new window.
        portal.set(kAppearance, kColorScheme, 2u);
        QTRY_COMPARE(window->color(), calendarTheme::background(BrisvaneColorScheme::light));
    }
};

QTEST_MAIN(FollowDesktopTest)
#include "tst_follow_desktop.moc"
