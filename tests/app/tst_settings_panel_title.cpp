// The title the window manager is given for the settings panel, read back from an X server of
// the test's own (Xvfb): "Brisvane Settings" exactly, while the application's display name
// still follows the title of every other window, as Qt adds it on X11. Skipped where no Xvfb
// is installed: the offscreen platform keeps no window-manager title to read.

#include "WindowFixture.h"
#include "support/OwnXServer.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>
#include <QtQml/qqmlextensionplugin.h>

#include <xcb/xcb.h>

#include <cstdlib>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The UTF-8 title the window manager reads from the window.
QString windowManagerTitle(QWindow &window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return QStringLiteral("<no X11>");
    xcb_connection_t *connection = x11->connection();
    const xcb_atom_t name = atomNamed(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atomNamed(connection, "UTF8_STRING");
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, xcb_window_t(window.winId()), name, utf8, 0, 1024), nullptr);
    if (!reply)
        return QStringLiteral("<no title>");
    const QString title =
        QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return title;
}

} // namespace

class TstSettingsPanelTitle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void panelTitleStandsAloneAndOtherWindowsKeepTheName()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("No Xvfb here: the window manager's title is read on an X server of the test's own.");
        // As the application sets it at start.
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Brisvane"));
        const QString withName = QStringLiteral("Calendar access \u2014 Brisvane");

        WindowHarness w;
        w.h.realSettingsWindow = true;
        QVERIFY(w.open());
        w.window().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&w.window()));
        w.key(Qt::Key_Comma, Qt::ControlModifier);
        QQuickWindow *panel = nullptr;
        for (QWindow *window : QGuiApplication::topLevelWindows())
            if (window->objectName() == QLatin1String("settingsWindow"))
                panel = qobject_cast<QQuickWindow *>(window);
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel));

        QCOMPARE(panel->title(), QStringLiteral("Brisvane Settings"));
        QCOMPARE(windowManagerTitle(*panel), QStringLiteral("Brisvane Settings"));
        // The main window's title ends with the name already; the name is still the application's.
        QCOMPARE(windowManagerTitle(w.window()), QStringLiteral("Brisvane"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Brisvane"));

        // Any other window is still given the name after its title.
        QWindow other;
        other.setTitle(QStringLiteral("Calendar access"));
        other.resize(200, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QCOMPARE(windowManagerTitle(other), withName);

        // Shown again after closing, the panel is still titled exactly.
        panel->close();
        QTRY_VERIFY(!panel->isVisible());
        w.window().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&w.window()));
        w.key(Qt::Key_Comma, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QCOMPARE(windowManagerTitle(*panel), QStringLiteral("Brisvane Settings"));
        // A title given to another window afterwards still gets the name.
        other.setTitle(QStringLiteral("Calendar access"));
        QCOMPARE(windowManagerTitle(other), withName);
    }
};

int main(int argc, char *argv[])
{
    // Before the application picks its window system: an X server of its own, when there is one.
    OwnXServer server;
    server.useForApplication();
    QGuiApplication app(argc, argv);
    TstSettingsPanelTitle test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_panel_title.moc"
